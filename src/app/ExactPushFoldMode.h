#pragma once
// Exact push/fold for the stack the player types: with the mode on (or with
// Shift held on Push or Call) the two buttons show the heads-up equilibrium
// for that stack and the chosen ante, solved on the spot, instead of the
// chart of the stack's band. The mode and the ante are chosen in the
// "Push/Fold" menu and kept with the window's state.

#include "app/ShownChart.h"
#include "poker/Ante.h"
#include "poker/ExactPushFold.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

// The language of the notes, which the caption of an exact chart follows
// since it takes the note's place.
enum class NoteLanguage { English, Russian };

class TExactPushFoldMode : public QObject {
    Q_OBJECT
public:
    explicit TExactPushFoldMode(QMenuBar& menuBar, QObject* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    rb::poker::Ante ante() const;
    void setAnte(rb::poker::Ante ante);
    void setCaptionLanguage(NoteLanguage language) { language_ = language; }

    // Reads the typed stack (a decimal, "7.5" or "7,5") and asks for its
    // chart. Throws EConvertError for a text that is no stack of 1.0 to
    // 100 bb; the chart comes by chartReady, unless another chart is shown
    // first.
    void ask(const QString& typedStack, rb::poker::PushFoldSide side);
    // Another chart is shown: an answer still on its way is not wanted.
    void forgetPending();

    // What the caption under an exact chart says.
    static QString caption(const rb::poker::StackSolution& solution, rb::poker::PushFoldSide side,
                           double share, NoteLanguage language);

    QMenu* menu() const { return menu_; }
    const rb::poker::ExactPushFold& service() const { return service_; }
    QAction* exactAction() const { return exactAction_; }

signals:
    // The chart asked for: its picture, its caption and what it shows.
    void chartReady(const QImage& picture, const QString& caption, const TExactChartShown& chart);
    void failed(const QString& message);
    // The mode or the ante changed by the menu.
    void settingsChanged();

private:
    struct Wanted {
        int stack;
        rb::poker::Ante ante;
        rb::poker::PushFoldSide side;
    };
    void createMenu(QMenuBar& menuBar);
    void onSolved(const rb::poker::StackSolution& solution);

    QMenu* menu_ = nullptr;
    QAction* exactAction_ = nullptr;
    QActionGroup* anteGroup_ = nullptr;
    rb::poker::ExactPushFold service_;
    std::optional<Wanted> wanted_;
    NoteLanguage language_ = NoteLanguage::English;
};
