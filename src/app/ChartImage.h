#pragma once
// The picture area: shows one chart picture, keeping a copy of its own, and
// draws it by its display settings (centred, scaled down to fit, or
// stretched with its proportions kept when Stretch is on).

#include "core/ChartFit.h"
#include "engine/PictureTarget.h"

#include <QImage>
#include <QWidget>

class TChartImage : public QWidget, public rb::IPictureTarget {
    Q_OBJECT
public:
    explicit TChartImage(QWidget* parent = nullptr);

    void setPicture(const QImage& picture) override;
    const QImage& picture() const { return picture_; }

    const rb::FitSettings& Properties() const { return properties_; }
    void setProperties(const rb::FitSettings& properties);
    void setStretch(bool stretch);

    // Where the picture is drawn at the current size; empty without a picture.
    QRect drawnRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& reducedPicture(QSize size);

    QImage picture_;
    rb::FitSettings properties_;
    QImage reduced_; // the picture scaled down to its drawn size, made once per size
};
