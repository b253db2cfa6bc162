#pragma once
// What both kinds of chart picture share: the font they are drawn with, the
// white canvas and the colours of text, frames and rules. Pure QImage and
// QPainter work; a QGuiApplication must exist for the fonts.

#include "core/Errors.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace rb {

inline const QString kCompiledChartFonts = QStringLiteral(":/chartfonts");

class ChartRenderError : public Error {
public:
    using Error::Error;
};

// The pictures are drawn with DejaVu Sans loaded from its font files, so
// they look the same whatever else the machine has installed. Throws
// ChartRenderError when the files are missing. Called by every render
// function; the folder given at the first call is the one used. Without
// one, the fonts compiled in with this library are used (the build
// machine's font folder should they be missing).
void loadChartFonts(const QString& folder = QString());
QString chartFontFamily();

// The chart font at a pixel size, hinted the same way on every machine.
QFont chartFont(int pixelSize, bool bold = false);
QImage whiteCanvas(QSize size);

inline const QColor kTextDark(0x2b, 0x2b, 0x2b);
inline const QColor kTextGrey(0x6e, 0x6e, 0x6e);
inline const QColor kCaptionGrey(0x9c, 0x9c, 0x9c);
inline const QColor kFrame(0xa9, 0xb6, 0xc8);
// The hand grids' pairs, and their slider in the same blue.
inline const QColor kPairBlue(0x3a, 0x75, 0xd6);
inline const QColor kSliderPale(0xd3, 0xdf, 0xf1);
inline const QColor kIconRed(0xd8, 0x30, 0x2a);
inline const QColor kRule(0xb4, 0xb4, 0xb4);
inline const QColor kHeaderFill(0xf0, 0xf0, 0xf0);

} // namespace rb
