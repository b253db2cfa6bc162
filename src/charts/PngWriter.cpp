#include "charts/PngWriter.h"

#include <QPainter>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace rb {
namespace {

struct EncodeChoice {
    int filters;
    int strategy;
};

// Unfiltered rows win on these pictures by far: the cells repeat the same
// pixel runs, which deflate finds as long matches, while any filter breaks
// them up. The adaptive choice stays as a fallback for pictures with more
// gradients. Other strategies were tried and never came out smaller.
constexpr EncodeChoice kChoices[] = {
    {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY},
    {PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY},
};

void appendToBuffer(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// Kept free of objects with destructors: libpng leaves it by longjmp on
// failure.
bool encodeOnce(const QImage& rgba, const EncodeChoice& choice, std::vector<unsigned char>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBuffer, noFlush);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, kPixelsPerMetreAt96Dpi, kPixelsPerMetreAt96Dpi, PNG_RESOLUTION_METER);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_compression_mem_level(png, MAX_MEM_LEVEL);
    png_set_compression_strategy(png, choice.strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, choice.filters);
    png_write_info(png, info);
    for (int y = 0; y < rgba.height(); ++y)
        png_write_row(png, rgba.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

QImage opaqueRgba(const QImage& picture) {
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
    }
    // RGBA8888 keeps the bytes in PNG order on every machine; RGB32 made
    // every alpha 255.
    return opaque.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

QByteArray encodeChartPng(const QImage& picture) {
    if (picture.isNull())
        throw PngWriteError(QStringLiteral("cannot write an empty picture as PNG"));
    const QImage rgba = opaqueRgba(picture);
    std::vector<unsigned char> best;
    for (const EncodeChoice& choice : kChoices) {
        std::vector<unsigned char> out;
        if (!encodeOnce(rgba, choice, out))
            throw PngWriteError(QStringLiteral("libpng could not encode the picture"));
        if (best.empty() || out.size() < best.size())
            best.swap(out);
    }
    return QByteArray(reinterpret_cast<const char*>(best.data()), qsizetype(best.size()));
}

} // namespace rb
