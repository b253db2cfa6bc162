/*
 * Works out the rectangle a picture takes up inside an area: the size is settled first, then its
 * position, and an empty picture or area gives an empty rectangle.
 */
#include "core/ChartFit.h"

#include <cstdint>

namespace rb {
namespace {

// The largest size with the picture's proportions that fits the area.
QSize proportionalStretch(QSize area, QSize picture) {
    // 64-bit products cannot overflow for int sides. Area 400 x 300, picture 200 x 100: 40000 <
    // 60000, so width limits and the result is 400 x 200.
    const std::int64_t W = area.width(), H = area.height();
    const std::int64_t w = picture.width(), h = picture.height();
    // W/w < H/h, compared without rounding.
    if (W * h < H * w)
        return QSize(int(W), int(h * W / w));
    return QSize(int(w * H / h), int(H));
}

QSize drawnSize(QSize area, QSize picture, const FitSettings& s) {
    if (s.Stretch)
        return s.Proportional ? proportionalStretch(area, picture) : area;
    const bool fitsAsIs = picture.width() <= area.width() && picture.height() <= area.height();
    // Without Stretch a picture is never enlarged.
    if (!s.Proportional || fitsAsIs)
        return picture;
    return proportionalStretch(area, picture);
}

} // namespace

QRect fitPicture(QSize area, QSize picture, const FitSettings& settings) {
    if (picture.isEmpty() || area.isEmpty())
        return QRect();
    const QSize size = drawnSize(area, picture, settings);
    if (!settings.Center)
        return QRect(QPoint(0, 0), size);
    const QPoint topLeft((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    return QRect(topLeft, size);
}

} // namespace rb
