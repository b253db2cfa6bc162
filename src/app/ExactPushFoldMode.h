#pragma once
// Exact push/fold for the stack the player types: with the mode on (or with
// Shift held on Push or Call) the two buttons show the heads-up equilibrium
// for that stack and the chosen ante, solved on the spot, instead of the
// chart of the stack's band. The mode and the ante are chosen in the
// "Push/Fold" menu and kept with the window's state.
//
// With more than two players, other stacks or payouts (the menu's number of
// players and Table...) Push shows HERO's open shove, everyone before it
// having folded, and Call HERO's call of a shove from Villian, solved for
// the whole table. Two players at the typed stack in chips stay the
// heads-up game above, whatever the seats.

#include "app/NoteLanguage.h"
#include "app/ShownChart.h"
#include "app/uFormStorage.h"
#include "core/PictureLanguage.h"
#include "poker/Ante.h"
#include "poker/ExactPushFold.h"
#include "poker/TablePushFoldService.h"
#include "poker/TableSetup.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QTimer;

class TExactPushFoldMode : public QObject {
    Q_OBJECT
public:
    explicit TExactPushFoldMode(QMenuBar& menuBar, QObject* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    rb::poker::Ante ante() const;
    void setAnte(rb::poker::Ante ante);
    void setCaptionLanguage(NoteLanguage language) { language_ = language; }
    // The words on the exact charts' pictures (Russian until told).
    void setPictureLanguage(rb::PictureLanguage language) { pictureLanguage_ = language; }

    // Reads the typed stack (a decimal, "7.5" or "7,5") and asks for its
    // chart. Throws EConvertError for a text that is no stack of 1.0 to
    // 100 bb; the chart comes by chartReady, unless another chart is shown
    // first.
    void ask(const QString& typedStack, rb::poker::PushFoldSide side);
    // The same with the window's seats (0 EP .. 5 BB) for a table: when
    // they make no spot, notice() says why.
    void ask(const QString& typedStack, rb::poker::PushFoldSide side, int hero, int villain);
    // Another chart is shown: an answer still on its way is not wanted.
    void forgetPending();

    int players() const { return setup_.players; }
    void setPlayers(int players);
    const rb::poker::TableSetup& tableSetup() const { return setup_; }
    // A setup checkTableSetup() refuses is not taken.
    void setTableSetup(const rb::poker::TableSetup& setup);
    // Push/Fold > Table...: the dialog, modal; true when the player chose OK.
    bool editTable(QWidget* parent);

    // The mode, the ante and the table, as "storage.cfg" keeps them.
    TStoredPart storedPart();

    // For the cell of `hand` of the table chart on show: its frequency and
    // what acting gains over folding; empty when no table chart is shown.
    QString marginText(int hand) const;
    // A picture that is not this mode's table chart is shown.
    void tableChartGone() { shown_.reset(); }

    // What the caption under an exact chart says.
    static QString caption(const rb::poker::StackSolution& solution, rb::poker::PushFoldSide side,
                           double share, NoteLanguage language);

    QMenu* menu() const { return menu_; }
    const rb::poker::ExactPushFold& service() const { return service_; }
    QAction* exactAction() const { return exactAction_; }
    QAction* tableAction() const { return tableAction_; }
    QAction* playersAction(int players) const;
    const rb::poker::TablePushFoldService& tableService() const { return table_; }
    rb::poker::TablePushFoldService& tableService() { return table_; }

signals:
    // The chart asked for: its picture, its caption and what it shows.
    void chartReady(const QImage& picture, const QString& caption, const TExactChartShown& chart);
    void failed(const QString& message);
    // Words for the note box that come with no chart: a solve's progress,
    // or why the seats make no spot.
    void notice(const QString& text);
    // The mode or the ante changed by the menu.
    void settingsChanged();

private:
    struct Wanted {
        int stack;
        rb::poker::Ante ante;
        rb::poker::PushFoldSide side;
    };
    struct WantedTable {
        rb::poker::TableSpot spot;
        int seat;
        int shover; // -1: the open shove
        rb::poker::Ante ante;
    };
    struct ShownTable {
        rb::poker::Strategy strategy;
        rb::poker::ClassWeights margins;
        bool opens;
        bool icm;
    };
    void createMenu(QMenuBar& menuBar);
    void createTableMenu();
    void onSolved(const rb::poker::StackSolution& solution);
    void onTableSolved(const rb::poker::TableAnswer& answer);
    void onTableProgress(double done);
    void askTable(int stack, rb::poker::PushFoldSide side, int hero, int villain);

    QMenu* menu_ = nullptr;
    QAction* exactAction_ = nullptr;
    QActionGroup* anteGroup_ = nullptr;
    QActionGroup* playersGroup_ = nullptr;
    QAction* tableAction_ = nullptr;
    rb::poker::ExactPushFold service_;
    std::optional<Wanted> wanted_;
    rb::poker::TablePushFoldService table_;
    rb::poker::TableSetup setup_;
    std::optional<WantedTable> wantedTable_;
    std::optional<ShownTable> shown_;
    // A solve that outlasts it shows its progress.
    QTimer* progressDelay_ = nullptr;
    double progressDone_ = 0;
    NoteLanguage language_ = NoteLanguage::English;
    rb::PictureLanguage pictureLanguage_ = rb::PictureLanguage::Russian;
};
