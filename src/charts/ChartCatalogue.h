#pragma once
// The size each chart picture is drawn at, as the situation table gives it.

#include <QSize>
#include <QString>

namespace rb {

// The picture size of a chart by its name; a chart not listed gets the
// usual hand-grid size.
QSize chartPictureSize(const QString& name);

} // namespace rb
