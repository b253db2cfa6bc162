#pragma once
// Writes chart pictures as PNG files the way the program carries them:
// 8-bit RGBA (colour type 6), not interlaced, fully opaque, a pHYs chunk of
// 96 dots per inch and no other ancillary chunk, as small as libpng can
// make them.

#include "core/Errors.h"

#include <QByteArray>
#include <QImage>

namespace rb {

class PngWriteError : public Error {
public:
    using Error::Error;
};

inline constexpr unsigned kPixelsPerMetreAt96Dpi = 3780;

// Translucent pixels are laid over white first. Tries unfiltered rows and
// libpng's adaptive filtering at the highest compression level and keeps
// the smaller result. Throws PngWriteError when libpng fails.
QByteArray encodeChartPng(const QImage& picture);

} // namespace rb
