#pragma once
// The drill in the main window: "Drill" in the Chart menu and F6 lay the
// drill over the window's controls and take it away again. The window keeps
// its size, or grows to the size the player last gave it while drilling,
// which "storage.cfg" keeps ("DrillSize" under "FormMain"), as it keeps the
// stacks the exact push/fold spots are dealt from ("DrillStacks"). The drill reads
// the charts the window shows (the player's ranges where they replace the
// built-in ones) and the notes, and its exact push/fold spots are solved at
// the table the Push/Fold menu sets; it changes none of them.

#include "drill/DrillExact.h"

#include <QObject>
#include <QSize>

#include <optional>

class QAction;
class TDrillView;
class TChartWindow;
class TExactPushFoldMode;

namespace rb {
class PlayerRanges;
}

class TDrillMode : public QObject {
    Q_OBJECT
public:
    // The drill reads the player's ranges where they replace built-in charts,
    // and solves its exact spots at the table the Push/Fold menu sets.
    TDrillMode(TChartWindow& window, rb::PlayerRanges& ranges,
               const TExactPushFoldMode& exactPushFold);

    QAction* command() const { return command_; }
    bool isOn() const;
    void setOn(bool on);
    // The view while the drill has been on once; nullptr before.
    TDrillView* view() const { return view_; }

    // The window's size while drilling; empty when it kept its own.
    QSize drillSize() const { return drillSize_; }
    void setDrillSize(QSize size) { drillSize_ = size; }
    // The stacks the exact push/fold spots are dealt from: the view's once
    // it is made, before that the ones kept from the last run, if any.
    std::optional<rb::drill::StackRange> stackRange() const;

private:
    TDrillView* createView();
    void enter();
    void leave();

    TChartWindow& window_;
    rb::PlayerRanges& ranges_;
    const TExactPushFoldMode& exactPushFold_;
    QAction* command_;
    TDrillView* view_ = nullptr;
    QSize sizeBefore_;
    QSize drillSize_;
    std::optional<rb::drill::StackRange> keptStackRange_;
};
