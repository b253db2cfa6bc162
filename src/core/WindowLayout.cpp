/*
 * Holds one fixed table with the rectangle and edge anchors of each main-window control, and hands
 * it out whole or one entry at a time by name. Both functions read the same constant array, so a
 * placement is changed in one spot and there is no state to set up first.
 */
#include "core/WindowLayout.h"

#include <array>
#include <stdexcept>
#include <string>

namespace rb {

namespace {

constexpr Anchors kRightBottom = Anchors(Anchor::Right) | Anchor::Bottom;
// Anchored left and right, a control keeps both side gaps and takes up added width; without Top it
// moves down with the bottom edge.
constexpr Anchors kAlongTheBottom = Anchors(Anchor::Left) | Anchor::Right | Anchor::Bottom;
// The picture spans 302 to 626 of 634, so its right gap is 8; 100 more pixels of width would make
// it 424 wide.
constexpr Anchors kAllEdges = Anchors(Anchor::Left) | Anchor::Top | Anchor::Right | Anchor::Bottom;

// The random number and the note follow the bottom right corner; the
// picture grows with the window; everything else stays at the top left.
constexpr std::array<ControlPlace, 20> kControlPlaces{{
    {"LabelRnd", {573, 302, 42, 26}, kRightBottom},
    {"Label1", {279, 319, 14, 13}, kAnchorLeftTop},
    {"TreeViewAction", {8, 40, 201, 257}, kAnchorLeftTop},
    {"MemoNote", {312, 290, 255, 50}, kAlongTheBottom},
    {"ButtonExpand", {8, 303, 49, 25}, kAnchorLeftTop},
    {"ButtonColapse", {63, 303, 50, 25}, kAnchorLeftTop},
    {"ButtonCall", {105, 9, 35, 25}, kAnchorLeftTop},
    {"Button3bet", {146, 9, 44, 25}, kAnchorLeftTop},
    {"ButtonRFI", {8, 9, 36, 25}, kAnchorLeftTop},
    {"RadioGroupHero", {219, 40, 73, 121}, kAnchorLeftTop},
    {"RadioGroupVill", {221, 167, 71, 130}, kAnchorLeftTop},
    {"ButtonIsolate", {50, 9, 49, 25}, kAnchorLeftTop},
    {"ButtonCall3bet", {196, 9, 53, 25}, kAnchorLeftTop},
    {"Button4bet", {255, 9, 41, 25}, kAnchorLeftTop},
    {"CheckBoxOnTop", {8, 339, 65, 17}, kAnchorLeftTop},
    {"EditPush", {224, 316, 49, 24}, kAnchorLeftTop},
    {"ButtonPush", {166, 303, 43, 25}, kAnchorLeftTop},
    {"ButtonCallOnPush", {166, 331, 43, 25}, kAnchorLeftTop},
    {"cxImageChart", {302, 8, 324, 276}, kAllEdges},
    {"CheckBoxResize", {88, 339, 52, 17}, kAnchorLeftTop},
}};

} // namespace

// The span points into static storage, so it stays valid for the whole run.
std::span<const ControlPlace> controlPlaces() {
    return kControlPlaces;
}

const ControlPlace& controlPlace(std::string_view name) {
    for (const ControlPlace& place : kControlPlaces) {
        if (name == place.name)
            return place;
    }
    throw std::out_of_range("no place for the control " + std::string(name));
}

} // namespace rb
