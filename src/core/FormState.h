#pragma once
// What the window keeps in "storage.cfg" and how it is written there: the
// placement, the two options, the stack depth and the picture area's
// settings, read from and written to an in-memory TAppIniStorage.

#include "core/ChartFit.h"

#include "core/AppIniStorage.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <span>

namespace rb {

// Stored booleans: "TRUE"/"YES"/"Y" and "FALSE"/"NO"/"N" in any letter
// case, else a decimal integer (non-zero is true); empty is false. Nothing
// for a value that is none of these.
std::optional<bool> parseStoredBool(const QString& value);
QString storedBool(bool value);

struct WindowPlacement {
    enum class Show { Normal, Minimized, Maximized };
    Show show = Show::Normal;
    // The window when neither minimised nor maximised, as Qt counts a window's
    // pos() and size(): the top-left corner is its frame's (the title bar
    // lies below it), the size that of the window without its frame.
    QRect normal;
    int pixelsPerInch = 0; // of the screen when saved
};

// Whether a stored placement may be applied: saved at the current screen
// resolution, with the frame's top-left corner (so the title bar) and the
// point one pixel inside the bottom-right corner both on a screen.
bool placementFitsScreens(const WindowPlacement& placement, int currentPixelsPerInch,
                          std::span<const QRect> screens);

// What the window keeps from one run to the next.
struct FormState {
    WindowPlacement placement;
    bool onTop = true;
    QString pushText = QStringLiteral("20");
    FitSettings chartSettings;
    bool resize = false;
    // Push and Call solve the typed stack exactly, with this ante (its name,
    // "none", "10%", "12.5%" or "bb").
    bool exactPushFold = false;
    QString pushFoldAnte = QStringLiteral("none");
    // The table Push and Call solve in exact mode: the number of players,
    // the six seats' stacks (EP first, separated by semicolons, empty for the
    // typed stack) and the payouts (empty for chip EV).
    int pushFoldPlayers = 2;
    QString pushFoldStacks = QStringLiteral(";;;;;");
    QString pushFoldPayouts;
    // Chart > All actions: book charts drawn as their whole decision.
    bool allActions = false;
    // The window's size while drilling; invalid (and not written) while the
    // player has given the drill none.
    QSize drillSize;
    // The stacks the drill deals its exact push/fold spots from, as the
    // drill writes them ("5.0-15.0"); empty (and not written) until the
    // drill has been on once.
    QString drillStacks;
};

// What a storage holds for the window: each part only when its key (for the
// picture settings: each setting of its section) is present and readable.
struct RestoredFormState {
    std::optional<WindowPlacement> placement;
    std::optional<bool> onTop;
    std::optional<QString> pushText;
    std::optional<bool> center;
    std::optional<bool> proportional;
    std::optional<bool> stretch;
    std::optional<bool> resize;
    std::optional<bool> exactPushFold;
    std::optional<QString> pushFoldAnte;
    std::optional<int> pushFoldPlayers;
    std::optional<QString> pushFoldStacks;
    std::optional<QString> pushFoldPayouts;
    std::optional<bool> allActions;
    std::optional<QSize> drillSize;
    std::optional<QString> drillStacks;
};

// A size as stored, "800x600"; nothing for another text or a side beyond
// kMaxStoredSide pixels.
inline constexpr int kMaxStoredSide = 16384;
std::optional<QSize> parseStoredSize(const QString& text);
QString storedSize(QSize size);

RestoredFormState readFormState(const TAppIniStorage& storage);
void writeFormState(TAppIniStorage& storage, const FormState& state);

} // namespace rb
