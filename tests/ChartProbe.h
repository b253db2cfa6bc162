#pragma once
// Reading chart pictures back, for the renderer and catalogue tests: the
// chunks of a PNG file, and what each cell of a hand grid or stack table
// shows. Each check returns an empty text when the picture is right and
// otherwise a description of the first fault.

#include "charts/HandGridRenderer.h"
#include "charts/StackTableRenderer.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rbtest {

struct PngChunk {
    QByteArray type;
    QByteArray data;
};

inline const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The chunks of a PNG file, or an error text when its structure is broken
// (bad signature, a chunk running past the end, a wrong CRC, bytes after IEND).
inline QString readPngChunks(const QByteArray& png, std::vector<PngChunk>& chunks) {
    if (!png.startsWith(kPngSignature))
        return QStringLiteral("no PNG signature");
    qsizetype pos = kPngSignature.size();
    while (pos < png.size()) {
        if (png.size() - pos < 12)
            return QStringLiteral("a chunk header runs past the end");
        const quint32 length = qFromBigEndian<quint32>(png.constData() + pos);
        if (qsizetype(length) > png.size() - pos - 12)
            return QStringLiteral("a chunk runs past the end");
        const QByteArray typeAndData = png.mid(pos + 4, 4 + qsizetype(length));
        const quint32 crc = qFromBigEndian<quint32>(png.constData() + pos + 8 + length);
        const auto* bytes = reinterpret_cast<const Bytef*>(typeAndData.constData());
        if (crc32(0L, bytes, uInt(typeAndData.size())) != crc)
            return QStringLiteral("wrong CRC in chunk %1")
                .arg(QString::fromLatin1(typeAndData.left(4)));
        chunks.push_back({typeAndData.left(4), typeAndData.mid(4)});
        pos += 12 + qsizetype(length);
        if (chunks.back().type == "IEND" && pos != png.size())
            return QStringLiteral("bytes after IEND");
    }
    return QString();
}

// 8-bit RGBA, not interlaced; exactly IHDR, pHYs of 96 dpi, IDAT..., IEND.
inline QString checkChartPngFormat(const QByteArray& png) {
    std::vector<PngChunk> chunks;
    if (const QString error = readPngChunks(png, chunks); !error.isEmpty())
        return error;
    QStringList types;
    for (const PngChunk& c : chunks)
        types << QString::fromLatin1(c.type);
    const QString list = types.join(u' ');
    static const QRegularExpression expected(QStringLiteral("^IHDR pHYs (IDAT )+IEND$"));
    if (!expected.match(list).hasMatch())
        return QStringLiteral("chunks are %1").arg(list);
    const QByteArray& ihdr = chunks[0].data;
    if (ihdr.size() != 13 || ihdr[8] != 8 || ihdr[9] != 6 || ihdr[10] != 0 || ihdr[11] != 0 ||
        ihdr[12] != 0)
        return QStringLiteral("IHDR is not 8-bit RGBA without interlacing");
    const QByteArray& phys = chunks[1].data;
    if (phys.size() != 9 || qFromBigEndian<quint32>(phys.constData()) != 3780 ||
        qFromBigEndian<quint32>(phys.constData() + 4) != 3780 || phys[8] != 1)
        return QStringLiteral("pHYs is not 3780 x 3780 pixels per metre");
    return QString();
}

inline QString checkFullyOpaque(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return QStringLiteral("pixel (%1, %2) has alpha %3")
                    .arg(x)
                    .arg(y)
                    .arg(qAlpha(line[x]));
        }
    }
    return QString();
}

inline int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// What one cell of a hand grid shows.
struct CellReading {
    bool recognised = false; // its colour is one of the six cell colours
    rb::HandKind kind = rb::HandKind::Pair;
    bool inRange = false;
    int barColour = -1; // legend entry of its bar, -1 without a bar
    int barLength = 0;
};

// Under the bar, above the rim, the cell shows its plain colour whatever
// its texts and its bar.
inline QPoint cellColourSample(int index) {
    const QRect cell = rb::handCellRect(index);
    return QPoint(cell.left() + cell.width() / 2, cell.bottom() - 1);
}

inline CellReading readHandCell(const QImage& picture, int index) {
    CellReading reading;
    const QColor sample = picture.pixelColor(cellColourSample(index));
    for (rb::HandKind kind : {rb::HandKind::Pair, rb::HandKind::Suited, rb::HandKind::Offsuit}) {
        for (bool inRange : {false, true}) {
            if (colourDistance(sample, rb::handCellColour(kind, inRange)) <= 6) {
                reading.recognised = true;
                reading.kind = kind;
                reading.inRange = inRange;
            }
        }
    }
    const QRect bar = rb::mixedBarRect(index, 1.0);
    const int row = bar.top() + bar.height() / 2;
    for (int entry = 0; entry < rb::kLegendFrequencies; ++entry) {
        int length = 0;
        for (int x = bar.left(); x <= bar.right(); ++x)
            length += colourDistance(picture.pixelColor(x, row), rb::mixedBarColour(entry)) <= 24;
        if (length > 0) {
            reading.barColour = entry;
            reading.barLength = length;
        }
    }
    return reading;
}

inline QString describe(const CellReading& r) {
    if (!r.recognised)
        return QStringLiteral("an unknown colour");
    static const char* const kinds[] = {"pair", "suited", "offsuit"};
    QString text = QStringLiteral("%1 %2").arg(QLatin1StringView(kinds[int(r.kind)]),
                                               r.inRange ? "in range" : "out of range");
    if (r.barColour >= 0)
        text += QStringLiteral(", bar %1 of %2 px").arg(r.barColour).arg(r.barLength);
    return text;
}

// The cell's pixels equal those of the cell drawn alone for `frequency`,
// so a wrong label or a wrong percent in the cell shows too.
inline bool cellDrawnAs(const QImage& picture, int index, double frequency,
                        const std::vector<double>& mixed) {
    const QRect cell = rb::handCellRect(index);
    QImage alone(cell.size(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(-cell.topLeft());
        rb::drawHandCell(painter, index, frequency, mixed);
    }
    return picture.convertToFormat(QImage::Format_RGB32).copy(cell) == alone;
}

// Every cell of the grid against the range: kind and colour, for mixed
// hands a bar in the colour of their frequency's legend entry (the first
// colour when the cells carry their percent) and of the length of that
// frequency, and the whole cell as drawn alone.
inline QString checkHandGrid(const QImage& picture, const rb::RangeWeights& range) {
    const std::vector<double> mixed = rb::mixedFrequencies(range);
    for (int index = 0; index < rb::kHandClassCount; ++index) {
        const double f = range[size_t(index)];
        CellReading want;
        want.recognised = true;
        want.kind = rb::handKind(index);
        want.inRange = f > 0.0;
        want.barColour = rb::barColourEntry(mixed, f);
        if (want.barColour >= 0)
            want.barLength = rb::mixedBarRect(index, f).width();
        const CellReading got = readHandCell(picture, index);
        const bool same = got.recognised && got.kind == want.kind && got.inRange == want.inRange &&
                          got.barColour == want.barColour &&
                          std::abs(got.barLength - want.barLength) <= 1;
        if (!same)
            return QStringLiteral("%1 (frequency %2) shows %3, expected %4")
                .arg(rb::handName(index))
                .arg(f)
                .arg(describe(got), describe(want));
        if (!cellDrawnAs(picture, index, f, mixed))
            return QStringLiteral("the cell of %1 is not drawn for frequency %2")
                .arg(rb::handName(index))
                .arg(f);
    }
    return QString();
}

// Every cell of a stack table against what drawing that cell alone gives,
// so a wrong text, a wrong colour or a shifted cell all show.
inline QString checkStackTable(const QImage& picture, const rb::StackTable& table) {
    const rb::StackTableLayout layout = rb::stackTableLayout(table, picture.size());
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int index = 0; index < rb::kHandClassCount; ++index) {
        const QRect cell = layout.cell(index);
        QImage alone(cell.size(), QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            QPainter painter(&alone);
            painter.setRenderHint(QPainter::TextAntialiasing);
            rb::drawStackCell(painter, QRect(QPoint(0, 0), cell.size()), rb::handKind(index),
                              table.cells[size_t(index)]);
        }
        // The rules run along the top and left edge of each cell.
        const QRect inner(1, 1, cell.width() - 1, cell.height() - 1);
        if (rgb.copy(inner.translated(cell.topLeft())) != alone.copy(inner))
            return QStringLiteral("the cell of %1 does not show '%2'")
                .arg(rb::handName(index), table.cells[size_t(index)]);
    }
    return QString();
}

// Where a hand grid writes the words that change with the pictures'
// language: the title and the weight label in the caption row (from the
// cards icon to the weight box), the caption under the grid (left of the
// share box, above its slider), and the words under the bar scale of a
// chart that writes its percents in the cells (under "0-100%").
struct HandGridWordAreas {
    QRect captionRow;
    QRect underGrid;
    QRect underBarScale;
};

inline HandGridWordAreas handGridWordAreas(QSize size) {
    const int gridRight = rb::kGridOrigin.x() + rb::kGridSide;
    const int gridBottom = rb::kGridOrigin.y() + rb::kGridSide;
    const int weightBoxLeft = size.width() - 5 - 46;
    const int shareBoxLeft = size.width() - 5 - 62;
    return {QRect(114, 0, weightBoxLeft - 114, rb::kGridOrigin.y() - 1),
            QRect(0, gridBottom + 1, shareBoxLeft - 1, 17),
            QRect(gridRight + 1, 265, size.width() - gridRight - 1, 40)};
}

// Two pictures of one chart in two languages: they differ only inside
// `words`, and somewhere inside each of `changed`.
inline QString checkDifferOnlyIn(const QImage& a, const QImage& b, const std::vector<QRect>& words,
                                 const std::vector<QRect>& changed) {
    if (a.size() != b.size())
        return QStringLiteral("the sizes differ");
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    std::vector<bool> seen(changed.size(), false);
    for (int y = 0; y < first.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            if (rowA[x] == rowB[x])
                continue;
            const QPoint at(x, y);
            if (std::none_of(words.begin(), words.end(),
                             [&](const QRect& r) { return r.contains(at); }))
                return QStringLiteral("pixel (%1, %2) differs outside the words").arg(x).arg(y);
            for (size_t i = 0; i < changed.size(); ++i)
                seen[i] = seen[i] || changed[i].contains(at);
        }
    }
    for (size_t i = 0; i < changed.size(); ++i) {
        if (!seen[i])
            return QStringLiteral("nothing differs in (%1, %2, %3 x %4)")
                .arg(changed[i].x())
                .arg(changed[i].y())
                .arg(changed[i].width())
                .arg(changed[i].height());
    }
    return QString();
}

} // namespace rbtest
