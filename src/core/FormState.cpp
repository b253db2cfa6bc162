/*
 * Translates between the window's state and text values under fixed section and key names in a
 * TAppIniStorage. Reading is tolerant: a missing or malformed value becomes an empty optional, so
 * one damaged entry does not stop the others from being restored. The placement is the exception,
 * as its corners, resolution and show state are accepted or dropped together. Screen fit is judged
 * separately by placementFitsScreens, which needs the current resolution and screen rectangles.
 * Writing changes only the storage in memory; nothing here calls Flush.
 */
#include "core/FormState.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/StrToInt.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <string>

namespace rb {
namespace {

// Reader and writer share these names, so a value is found again under the key it was written to.
// Changing one orphans the values already saved in users' files.
const QString kSection = QStringLiteral("FormMain");
// The doubled backslash is a C++ escape: the section name holds a single one.
const QString kChartSection = QStringLiteral("FormMain\\cxImageChart_Properties");
const QString kOnTopKey = QStringLiteral("CheckBoxOnTop_Checked");
const QString kPushKey = QStringLiteral("EditPush_Text");
const QString kResizeKey = QStringLiteral("CheckBoxResize_Checked");
const QString kExactKey = QStringLiteral("ExactPushFold");
const QString kAnteKey = QStringLiteral("PushFoldAnte");
const QString kPlayersKey = QStringLiteral("PushFoldPlayers");
const QString kStacksKey = QStringLiteral("PushFoldStacks");
const QString kPayoutsKey = QStringLiteral("PushFoldPayouts");
const QString kAllActionsKey = QStringLiteral("AllActions");
const QString kDrillSizeKey = QStringLiteral("DrillSize");
const QString kDrillStacksKey = QStringLiteral("DrillStacks");
const QString kShowKey = QStringLiteral("WindowState");
const QString kLeftKey = QStringLiteral("NormalLeft");
const QString kTopKey = QStringLiteral("NormalTop");
const QString kRightKey = QStringLiteral("NormalRight");
const QString kBottomKey = QStringLiteral("NormalBottom");
const QString kPpiKey = QStringLiteral("PixelsPerInch");
const QString kCenterKey = QStringLiteral("Center");
const QString kProportionalKey = QStringLiteral("Proportional");
const QString kStretchKey = QStringLiteral("Stretch");

// Indexed by the numeric value of WindowPlacement::Show, both when writing and when reading back,
// so the order and number of names must match that enum.
const char* const kShowNames[] = {"Normal", "Minimized", "Maximized"};

// A missing key and text that StrToInt rejects give the same empty result; the exception does not
// leave this function.
std::optional<int> readInt(const TAppIniStorage& storage, const QString& key) {
    const std::optional<QString> text = storage.ReadString(kSection, key);
    if (!text)
        return std::nullopt;
    try {
        return StrToInt(*text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

std::optional<bool> readBool(const TAppIniStorage& storage, const QString& section,
                             const QString& key) {
    const std::optional<QString> text = storage.ReadString(section, key);
    return text ? parseStoredBool(*text) : std::nullopt;
}

// A missing key counts as Normal, but an unknown word gives nothing, which makes readPlacement
// discard the whole placement.
std::optional<WindowPlacement::Show> readShow(const TAppIniStorage& storage) {
    const std::optional<QString> text = storage.ReadString(kSection, kShowKey);
    if (!text)
        return WindowPlacement::Show::Normal;
    for (int i = 0; i < 3; ++i) {
        if (text->compare(QLatin1StringView(kShowNames[i]), Qt::CaseInsensitive) == 0)
            return WindowPlacement::Show(i);
    }
    return std::nullopt;
}

std::optional<WindowPlacement> readPlacement(const TAppIniStorage& storage) {
    const auto left = readInt(storage, kLeftKey), top = readInt(storage, kTopKey);
    const auto right = readInt(storage, kRightKey), bottom = readInt(storage, kBottomKey);
    const auto ppi = readInt(storage, kPpiKey);
    const auto show = readShow(storage);
    if (!left || !top || !right || !bottom || !ppi || !show)
        return std::nullopt;
    // Widths are computed in 64 bits: stored corners may lie anywhere.
    const qint64 width = qint64(*right) - *left, height = qint64(*bottom) - *top;
    // This check also makes the int casts below lossless. Corners of -2000000000 and 2000000000
    // give a width of 4000000000, which fits in 64 bits and is refused here, whereas an int
    // subtraction would overflow.
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000)
        return std::nullopt;
    // The stored right and bottom are exclusive, so the plain difference is the size: left 100 and
    // right 900 give a width of 800, and the QRect's own right() is then 899.
    return WindowPlacement{*show, QRect(*left, *top, int(width), int(height)), *ppi};
}

// False for an empty list of screens, so no placement fits when none are given.
bool onAnyScreen(QPoint point, std::span<const QRect> screens) {
    return std::any_of(screens.begin(), screens.end(),
                       [point](const QRect& screen) { return screen.contains(point); });
}

} // namespace

std::optional<bool> parseStoredBool(const QString& value) {
    static const char* const trueWords[] = {"TRUE", "YES", "Y"};
    static const char* const falseWords[] = {"FALSE", "NO", "N"};
    for (const char* word : trueWords) {
        if (value.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const char* word : falseWords) {
        if (value.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Tested before the conversion, so an empty value never depends on how StrToInt treats empty
    // text.
    if (value.isEmpty())
        return false;
    try {
        return StrToInt(value) != 0;
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

QString storedBool(bool value) {
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// The two corners may lie on different screens, so a window spanning two monitors is accepted.
// Only these two points are tested, not the area between them.
bool placementFitsScreens(const WindowPlacement& placement, int currentPixelsPerInch,
                          std::span<const QRect> screens) {
    if (placement.pixelsPerInch != currentPixelsPerInch || placement.normal.isEmpty())
        return false;
    // QRect's bottom-right is already the last pixel inside the rectangle.
    return onAnyScreen(placement.normal.topLeft(), screens) &&
           onAnyScreen(placement.normal.bottomRight(), screens);
}

// Fills each field independently and applies no defaults: an empty optional tells the caller that
// nothing usable was stored. Text values are handed over as stored, without a check of their
// content.
RestoredFormState readFormState(const TAppIniStorage& storage) {
    RestoredFormState state;
    state.placement = readPlacement(storage);
    state.onTop = readBool(storage, kSection, kOnTopKey);
    state.pushText = storage.ReadString(kSection, kPushKey);
    state.center = readBool(storage, kChartSection, kCenterKey);
    state.proportional = readBool(storage, kChartSection, kProportionalKey);
    state.stretch = readBool(storage, kChartSection, kStretchKey);
    state.resize = readBool(storage, kSection, kResizeKey);
    state.exactPushFold = readBool(storage, kSection, kExactKey);
    state.pushFoldAnte = storage.ReadString(kSection, kAnteKey);
    state.pushFoldPlayers = readInt(storage, kPlayersKey);
    state.pushFoldStacks = storage.ReadString(kSection, kStacksKey);
    state.pushFoldPayouts = storage.ReadString(kSection, kPayoutsKey);
    state.allActions = readBool(storage, kSection, kAllActionsKey);
    if (const std::optional<QString> size = storage.ReadString(kSection, kDrillSizeKey))
        state.drillSize = parseStoredSize(*size);
    state.drillStacks = storage.ReadString(kSection, kDrillStacksKey);
    return state;
}

// The separator is a lower-case x: "800x600" splits into two parts and is accepted, while
// "800X600" stays one part and "800x600x1" makes three, so both give nothing.
std::optional<QSize> parseStoredSize(const QString& text) {
    const QStringList parts = text.trimmed().split(u'x');
    if (parts.size() != 2)
        return std::nullopt;
    bool wide = false;
    bool high = false;
    const QSize size(parts[0].toInt(&wide), parts[1].toInt(&high));
    // toInt reports failure for text that is not a number or does not fit an int, so the flags are
    // tested along with the range. A side of exactly kMaxStoredSide still passes.
    if (!wide || !high || size.width() <= 0 || size.height() <= 0 ||
        size.width() > kMaxStoredSide || size.height() > kMaxStoredSide)
        return std::nullopt;
    return size;
}

QString storedSize(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The show value is used as an index into kShowNames, so it must be one of the three enumerators.
void writeFormState(TAppIniStorage& storage, const FormState& state) {
    const WindowPlacement& p = state.placement;
    const QRect& r = p.normal;
    storage.WriteString(kSection, kShowKey, QLatin1StringView(kShowNames[int(p.show)]));
    // Right and bottom lie just outside the rectangle, as window managers count them.
    storage.WriteString(kSection, kLeftKey, QString::number(r.left()));
    storage.WriteString(kSection, kTopKey, QString::number(r.top()));
    // Uses left plus width because QRect::right() is one less: left 100 and width 800 store 900,
    // from which readPlacement gets 800 again. The 64-bit sum cannot overflow for a rectangle near
    // the int limit.
    storage.WriteString(kSection, kRightKey, QString::number(qint64(r.left()) + r.width()));
    storage.WriteString(kSection, kBottomKey, QString::number(qint64(r.top()) + r.height()));
    storage.WriteString(kSection, kPpiKey, QString::number(p.pixelsPerInch));
    storage.WriteString(kSection, kOnTopKey, storedBool(state.onTop));
    storage.WriteString(kSection, kPushKey, state.pushText);
    storage.WriteString(kChartSection, kCenterKey, storedBool(state.chartSettings.Center));
    storage.WriteString(kChartSection, kProportionalKey,
                        storedBool(state.chartSettings.Proportional));
    storage.WriteString(kChartSection, kStretchKey, storedBool(state.chartSettings.Stretch));
    storage.WriteString(kSection, kResizeKey, storedBool(state.resize));
    storage.WriteString(kSection, kExactKey, storedBool(state.exactPushFold));
    storage.WriteString(kSection, kAnteKey, state.pushFoldAnte);
    storage.WriteString(kSection, kPlayersKey, QString::number(state.pushFoldPlayers));
    storage.WriteString(kSection, kStacksKey, state.pushFoldStacks);
    storage.WriteString(kSection, kPayoutsKey, state.pushFoldPayouts);
    storage.WriteString(kSection, kAllActionsKey, storedBool(state.allActions));
    // A default QSize is -1 by -1 and therefore invalid. Skipping the write does not remove the
    // key, so a size already in the storage stays there.
    if (state.drillSize.isValid())
        storage.WriteString(kSection, kDrillSizeKey, storedSize(state.drillSize));
    // As with the size, empty text leaves an earlier stored value in place instead of blanking it.
    if (!state.drillStacks.isEmpty())
        storage.WriteString(kSection, kDrillStacksKey, state.drillStacks);
}

} // namespace rb
