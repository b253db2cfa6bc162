#include "core/PngDecoder.h"

#include <QtEndian>

#include <png.h>

#include <cstring>

namespace rb {
namespace {

// The byte order of QImage's 32-bit formats in memory.
constexpr png_uint_32 kQImagePixelFormat =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// Pictures larger than this are not charts; refusing them bounds the memory
// a damaged payload can ask for.
constexpr png_uint_32 kMaxSide = 8192;

bool allOpaque(const QImage& image) {
    // AND-ing whole pixels, without an early exit, lets the compiler
    // vectorise the scan; it costs a few percent of the decode.
    // QImage's accessors are calls into the library: keep them out of the loop.
    QRgb all = ~QRgb(0);
    const int width = image.width(), height = image.height();
    const qsizetype stride = image.bytesPerLine();
    const uchar* bits = image.constBits();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bits + y * stride);
        for (int x = 0; x < width; ++x)
            all &= row[x];
    }
    return qAlpha(all) == 255;
}

} // namespace

QImage decodePng(const QByteArray& png) {
    png_image header;
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&header, png.constData(), size_t(png.size())))
        return {};
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide ||
        header.height > kMaxSide) {
        png_image_free(&header);
        return {};
    }
    const bool hasAlpha = header.format & PNG_FORMAT_FLAG_ALPHA;
    header.format = kQImagePixelFormat;
    QImage image(int(header.width), int(header.height), QImage::Format_ARGB32);
    if (image.isNull() ||
        !png_image_finish_read(&header, nullptr, image.bits(), image.bytesPerLine(), nullptr)) {
        png_image_free(&header);
        return {};
    }
    if (!hasAlpha || allOpaque(image))
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace rb
