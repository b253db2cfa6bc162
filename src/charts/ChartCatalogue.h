#pragma once
// The size each chart picture is drawn at. The hand grids differ by a few
// pixels from one chart to the next, as the pictures players know do.

#include <QSize>
#include <QString>

namespace rb {

// The picture size of a chart by its name; a chart not listed gets the
// usual hand-grid size.
QSize chartPictureSize(const QString& name);

} // namespace rb
