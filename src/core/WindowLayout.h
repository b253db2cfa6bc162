#pragma once
// Where each control of the main window sits in its client area, and to
// which edges it is anchored when the window is resized. Players find the
// controls where they always were; the window, its tests and the
// real-display test (through rblayout) all read this one table.

#include <QFlags>
#include <QRect>
#include <QSize>

#include <span>
#include <string_view>

enum class Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

inline constexpr Anchors kAnchorLeftTop = Anchors(Anchor::Left) | Anchor::Top;

namespace rb {

// The client area below the menu bar at its smallest, the size it opens at.
inline constexpr QSize kDesignClientSize{634, 361};

struct ControlPlace {
    const char* name; // the control's object name
    QRect rect;       // in the client area at its design size
    Anchors anchors;
};

// Every control of the client area, in the order the window creates them.
std::span<const ControlPlace> controlPlaces();
// The place of the control with this object name; a name the table does not
// hold is a fault of the program (std::out_of_range).
const ControlPlace& controlPlace(std::string_view name);

} // namespace rb
