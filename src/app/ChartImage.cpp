#include "app/ChartImage.h"

#include <QPainter>

TChartImage::TChartImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Right-clicking the chart shows nothing, not even a parent's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TChartImage::setPicture(const QImage& picture) {
    picture_ = picture;
    reduced_ = QImage();
    update();
}

void TChartImage::setProperties(const rb::FitSettings& properties) {
    properties_ = properties;
    update();
}

void TChartImage::setStretch(bool stretch) {
    rb::FitSettings properties = properties_;
    properties.Stretch = stretch;
    setProperties(properties);
}

QRect TChartImage::drawnRect() const {
    return rb::fitPicture(contentsRect().size(), picture_.size(), properties_)
        .translated(contentsRect().topLeft());
}

const QImage& TChartImage::reducedPicture(QSize size) {
    // Averaging over the source pixels keeps the small hand labels crisp;
    // painting with a smooth transform would only sample them.
    if (reduced_.size() != size)
        reduced_ = picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return reduced_;
}

void TChartImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect target = drawnRect();
    if (target.isEmpty())
        return;
    if (target.size() == picture_.size()) {
        painter.drawImage(target.topLeft(), picture_);
    } else if (target.width() < picture_.width()) {
        painter.drawImage(target.topLeft(), reducedPicture(target.size()));
    } else {
        // Enlarging interpolates between neighbours either way; doing it
        // while painting saves a scaled copy of the whole picture.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture_);
    }
}
