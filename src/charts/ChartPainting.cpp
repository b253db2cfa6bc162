/*
 * Loads the chart font files once and hands out fonts set up alike and blank images to draw on.
 * The family name sits in one shared string, where empty means not loaded yet. chartFontFamily and
 * chartFont load the fonts themselves, so their callers need no earlier call.
 */
#include "charts/ChartPainting.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

#ifndef RB_CHART_FONT_DIR
#define RB_CHART_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace rb {
namespace {

QString& fontFamily() {
    static QString family;
    return family;
}

} // namespace

void loadChartFonts(const QString& folder) {
    if (!fontFamily().isEmpty())
        return;
    const QDir dir(!folder.isEmpty() ? folder
                   : QFile::exists(kCompiledChartFonts + QStringLiteral("/DejaVuSans.ttf"))
                       ? kCompiledChartFonts
                       : QStringLiteral(RB_CHART_FONT_DIR));
    QString family;
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const QString path = dir.filePath(QLatin1StringView(file));
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty())
            throw ChartRenderError(QStringLiteral("cannot load the chart font %1").arg(path));
        // Both files belong to one family, so the bold file may overwrite the name; setBold later
        // chooses between the faces.
        family = QFontDatabase::applicationFontFamilies(id).front();
    }
    // Stored only after both files have loaded, so a failure leaves the name empty and the next
    // call tries again.
    fontFamily() = family;
}

QString chartFontFamily() {
    loadChartFonts();
    return fontFamily();
}

QFont chartFont(int pixelSize, bool bold) {
    loadChartFonts();
    QFont font;
    font.setFamilies({fontFamily()});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Hinted, greyscale text looks the same on every screen the picture is
    // later shown on, and stays sharp at the small sizes of the cells.
    font.setHintingPreference(QFont::PreferFullHinting);
    // NoFontMerging keeps Qt from taking a missing glyph from another installed font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias |
                                               QFont::NoFontMerging));
    return font;
}

QImage whiteCanvas(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    return image;
}

} // namespace rb
