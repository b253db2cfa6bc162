#pragma once

#include <QByteArray>
#include <QImage>

namespace rb {

// Decodes a PNG file held in memory, with Qt's PNG reader: calling libpng
// directly decodes a chart no faster (bench_picture: programDecode beside
// libpngDecode). A picture whose pixels are all opaque
// comes back as QImage::Format_RGB32, which scales and draws faster than a
// picture with transparency; others come back as Format_ARGB32. A null
// image means the bytes are not a readable PNG.
QImage decodePng(const QByteArray& png);

} // namespace rb
