#include "engine/PngDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace rb {
namespace {

// Pictures larger than this are not charts; refusing them bounds the memory
// a damaged payload can ask for.
constexpr int kMaxSide = 8192;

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
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size(); // from the header, before any pixel is decoded
    if (size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    image.convertTo(QImage::Format_ARGB32);
    if (allOpaque(image))
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace rb
