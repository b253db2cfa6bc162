#include "ChartImage.h"

#include <QPainter>

TChartImage::TChartImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Right-clicking the chart shows nothing, not even a parent's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TChartImage::setPicture(const QImage& picture) {
    picture_ = picture;
    scaled_ = QPixmap();
    update();
}

void TChartImage::setProperties(const rb::FitSettings& properties) {
    properties_ = properties;
    scaled_ = QPixmap();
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

const QPixmap& TChartImage::scaledPicture(QSize size) {
    if (scaled_.size() != size) {
        scaled_ = size == picture_.size()
                      ? QPixmap::fromImage(picture_)
                      : QPixmap::fromImage(
                            picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return scaled_;
}

void TChartImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect target = drawnRect();
    if (!target.isEmpty())
        painter.drawPixmap(target.topLeft(), scaledPicture(target.size()));
}

void TChartImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cached size no longer matches unless the drawn size stayed the same.
    if (scaled_.size() != drawnRect().size())
        scaled_ = QPixmap();
}
