#pragma once
// Where a picture goes inside the picture area, by the area's display
// settings. Scaled lengths are cut to whole pixels; a centred picture gets
// half the spare width and height, rounded down, as its margins.

#include <QRect>
#include <QSize>

namespace rb {

struct FitSettings {
    bool Center = true;
    bool Proportional = true;
    bool Stretch = false;
};

QRect fitPicture(QSize area, QSize picture, const FitSettings& settings);

} // namespace rb
