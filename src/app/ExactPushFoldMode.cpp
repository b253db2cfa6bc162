/*
 * Builds the Push/Fold menu and turns a typed stack, with the seats where the table needs them,
 * into a hand grid and its caption. A question goes either to the heads-up service or to the table
 * service, and is remembered in wanted_ or wantedTable_, of which at most one is set. Answers come
 * back by signal and are checked against that memory, so one that no longer fits is dropped. A
 * fitting answer leaves as chartReady, a seat choice without a decision and slow progress as
 * notice, an error as failed. After a table chart, shown_ keeps its strategy and margins for
 * marginText.
 */
#include "app/ExactPushFoldMode.h"

#include "app/TableCaption.h"
#include "app/TableDialog.h"
#include "charts/HandGridRenderer.h"
#include "core/StackDepth.h"
#include "core/StackField.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

using rb::poker::Ante;
using rb::poker::PushFoldSide;

namespace {

// Deeper than this the push/fold charts of the book stop, and shoving or
// folding only gives away what playing the hand out would win.
constexpr int kPushFoldDepthLimit = rb::poker::kStackTableTop; // tenths of a big blind

// The words of the caption in one language of the notes.
struct CaptionWords {
    const char16_t* sentence; // stack, ante, who, share
    const char16_t* shoves;
    const char16_t* calls;
    const char16_t* tooDeep;
    // Indexed by the number of the Ante value, so the texts must stand in the enum's order in both
    // languages.
    const char16_t* antes[4]; // by Ante
};

constexpr CaptionWords kEnglishCaption{
    u"Exact heads-up push/fold at %1 bb, %2: %3 %4% of hands (chip EV, no ICM).",
    u"the small blind shoves",
    u"the big blind calls a shove with",
    u" This deep, pushing or folding only is rarely the right way to play the hand.",
    {u"no ante", u"ante 10% of the big blind from each player",
     u"ante 12.5% of the big blind from each player", u"big-blind ante of 1 bb"}};

constexpr CaptionWords kRussianCaption{
    u"Точный хедз-ап пуш/фолд при %1 bb, %2: %3 %4% рук (chip EV, без ICM).",
    u"малый блайнд пушит",
    u"большой блайнд коллирует пуш с",
    u" На такой глубине играть только пуш или фолд редко бывает правильно.",
    {u"без анте", u"анте 10% большого блайнда с каждого игрока",
     u"анте 12.5% большого блайнда с каждого игрока", u"анте большого блайнда 1 bb"}};

// Any language other than Russian gets the English words.
const CaptionWords& captionWords(NoteLanguage language) {
    return language == NoteLanguage::Russian ? kRussianCaption : kEnglishCaption;
}

// Takes the table dialog's own text, so that the menu and the dialog name an ante alike.
QString anteMenuText(Ante ante) {
    return TTableDialog::anteText(ante);
}

// How long a solve may take before the note box shows its progress.
constexpr int kProgressDelayMs = 300;

// Compares exactly, without a tolerance, so it relies on the answer carrying back the very numbers
// that were requested. The seat asked about is not part of it: one solution holds the decisions of
// several seats, and onTableSolved picks the wanted one.
bool sameSpot(const rb::poker::TableSpot& a, const rb::poker::TableSpot& b) {
    return a.stacks == b.stacks && a.ante.each == b.ante.each &&
           a.ante.bigBlind == b.ante.bigBlind && a.payouts == b.payouts;
}

} // namespace

TExactPushFoldMode::TExactPushFoldMode(QMenuBar& menuBar, QObject* parent) : QObject(parent) {
    createMenu(menuBar);
    connect(&service_, &rb::poker::ExactPushFold::solved, this, &TExactPushFoldMode::onSolved);
    connect(&service_, &rb::poker::ExactPushFold::failed, this, [this](const QString& message) {
        // A failure is passed on only while a heads-up question is open. wanted_ is cleared before
        // the signal, so a receiver that asks again from its slot does not lose the new question.
        if (wanted_) {
            wanted_.reset();
            emit failed(message);
        }
    });
    connect(&table_, &rb::poker::TablePushFoldService::solved, this,
            &TExactPushFoldMode::onTableSolved);
    connect(&table_, &rb::poker::TablePushFoldService::failed, this,
            [this](const QString& message) {
                if (wantedTable_) {
                    wantedTable_.reset();
                    progressDelay_->stop();
                    emit failed(message);
                }
            });
    connect(&table_, &rb::poker::TablePushFoldService::progress, this,
            &TExactPushFoldMode::onTableProgress);
    progressDelay_ = new QTimer(this);
    progressDelay_->setSingleShot(true);
    progressDelay_->setInterval(kProgressDelayMs);
    // When the delay runs out, the last figure stored is shown at once instead of waiting for the
    // next progress signal. The timer is single-shot and already inactive here, so onTableProgress
    // lets the notice through.
    connect(progressDelay_, &QTimer::timeout, this, [this] { onTableProgress(progressDone_); });
}

void TExactPushFoldMode::createMenu(QMenuBar& menuBar) {
    menu_ = menuBar.addMenu(QStringLiteral("Push/Fold"));
    menu_->setObjectName(QStringLiteral("mPushFold"));
    exactAction_ = menu_->addAction(QStringLiteral("Exact chart for the typed stack"));
    exactAction_->setObjectName(QStringLiteral("mExactPushFold"));
    exactAction_->setCheckable(true);
    // toggled also fires when code changes the check mark, so setOn emits settingsChanged if the
    // state really changes. The ante and player groups listen to triggered, which only a user's
    // choice raises, so setAnte and setPlayers stay silent.
    connect(exactAction_, &QAction::toggled, this, &TExactPushFoldMode::settingsChanged);
    menu_->addSeparator();
    // The group is exclusive, so a click moves the one check mark. Each action carries its Ante as
    // a number, which ante() and setAnte() cast back.
    anteGroup_ = new QActionGroup(this);
    for (const rb::poker::AnteRule& rule : rb::poker::kAnteRules) {
        QAction* action = menu_->addAction(anteMenuText(rule.ante));
        action->setCheckable(true);
        action->setData(int(rule.ante));
        action->setChecked(rule.ante == Ante::None);
        anteGroup_->addAction(action);
    }
    connect(anteGroup_, &QActionGroup::triggered, this, &TExactPushFoldMode::settingsChanged);
    createTableMenu();
}

void TExactPushFoldMode::createTableMenu() {
    menu_->addSeparator();
    playersGroup_ = new QActionGroup(this);
    for (int players = rb::poker::kFewestWindowPlayers; players <= rb::poker::kWindowSeats;
         ++players) {
        QAction* action = menu_->addAction(QStringLiteral("%1 players").arg(players));
        action->setObjectName(QStringLiteral("mPlayers%1").arg(players));
        action->setCheckable(true);
        action->setData(players);
        action->setChecked(players == setup_.players);
        playersGroup_->addAction(action);
    }
    connect(playersGroup_, &QActionGroup::triggered, this, [this](QAction* action) {
        // The count is stored before the signal, so receivers already read the new table. The
        // stacks and payouts of setup_ stay as they were.
        setup_.players = action->data().toInt();
        emit settingsChanged();
    });
    tableAction_ = menu_->addAction(QStringLiteral("Table..."));
    tableAction_->setObjectName(QStringLiteral("mTable"));
    connect(tableAction_, &QAction::triggered, this, [this] {
        if (editTable(menu_->parentWidget() ? menu_->parentWidget()->window() : nullptr))
            emit settingsChanged();
    });
}

QAction* TExactPushFoldMode::playersAction(int players) const {
    for (QAction* action : playersGroup_->actions()) {
        if (action->data().toInt() == players)
            return action;
    }
    return nullptr;
}

// A count without a menu item changes nothing. setup_ is written here as well because setChecked
// does not raise triggered, the signal whose handler stores the count.
void TExactPushFoldMode::setPlayers(int players) {
    if (QAction* action = playersAction(players)) {
        action->setChecked(true);
        setup_.players = players;
    }
}

void TExactPushFoldMode::setTableSetup(const rb::poker::TableSetup& setup) {
    // Checked before anything is assigned: if the check throws, setup_ and the menu keep the old
    // table.
    rb::poker::checkTableSetup(setup);
    setup_ = setup;
    setPlayers(setup.players);
}

// Returns true only when the dialog was accepted; otherwise the setup and the ante stay untouched.
// It emits nothing itself, so a caller that wants the chart renewed must signal the change, as the
// menu action does.
bool TExactPushFoldMode::editTable(QWidget* parent) {
    TTableDialog dialog(setup_, ante(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setTableSetup(dialog.setup());
    setAnte(dialog.ante());
    return true;
}

// Each part that reads replaces the default; a table that cannot be played
// (a file edited by hand) is left at the heads-up game.
TStoredPart TExactPushFoldMode::storedPart() {
    // Both functions capture this, so they may run only while this object lives.
    const auto restore = [this](const rb::RestoredFormState& stored) {
        if (stored.exactPushFold)
            setOn(*stored.exactPushFold);
        if (const auto ante =
                stored.pushFoldAnte ? rb::poker::anteByName(*stored.pushFoldAnte) : std::nullopt)
            setAnte(*ante);
        // Starts from a fresh setup rather than setup_: a part that is missing, or stacks that do
        // not parse, fall back to the defaults and not to the table in use.
        rb::poker::TableSetup setup;
        setup.players = stored.pushFoldPlayers.value_or(setup.players);
        if (stored.pushFoldStacks) {
            if (const auto stacks = rb::poker::parseStoredStacks(*stored.pushFoldStacks))
                setup.stacks = *stacks;
        }
        setup.payouts = stored.pushFoldPayouts.value_or(setup.payouts).trimmed();
        try {
            setTableSetup(setup);
        } catch (const rb::poker::TableSpotError&) {
        }
    };
    const auto save = [this](rb::FormState& state) {
        state.exactPushFold = isOn();
        state.pushFoldAnte = rb::poker::anteName(ante());
        state.pushFoldPlayers = setup_.players;
        state.pushFoldStacks = rb::poker::storedStacks(setup_.stacks);
        state.pushFoldPayouts = setup_.payouts;
    };
    return {restore, save};
}

bool TExactPushFoldMode::isOn() const {
    return exactAction_->isChecked();
}

void TExactPushFoldMode::setOn(bool on) {
    exactAction_->setChecked(on);
}

// With no ante checked the answer is Ante::None.
Ante TExactPushFoldMode::ante() const {
    const QAction* checked = anteGroup_->checkedAction();
    return checked ? Ante(checked->data().toInt()) : Ante::None;
}

void TExactPushFoldMode::setAnte(Ante ante) {
    for (QAction* action : anteGroup_->actions())
        action->setChecked(Ante(action->data().toInt()) == ante);
}

void TExactPushFoldMode::ask(const QString& typedStack, PushFoldSide side) {
    // The text is read before anything is dropped, so an error raised here leaves the earlier
    // question pending. The result is in tenths of a big blind: 12.5 becomes 125.
    const int stack = rb::TypedStack(typedStack).exactTenths();
    wantedTable_.reset();
    progressDelay_->stop();
    // Set before the request, so that even an answer arriving during the call finds its question.
    wanted_ = Wanted{stack, ante(), side};
    service_.request(stack, wanted_->ante);
}

void TExactPushFoldMode::ask(const QString& typedStack, PushFoldSide side, int hero, int villain) {
    // When headsUpChips() holds, the seats are ignored and the heads-up service answers; otherwise
    // hero and villain choose the decision within the table.
    if (setup_.headsUpChips())
        return ask(typedStack, side);
    askTable(rb::TypedStack(typedStack).exactTenths(), side, hero, villain);
}

// Finds the decision the seats name, or says in the note box why there is
// none; the typed stack and the table are read first, so that a stack that
// does not read is said as for the heads-up chart.
void TExactPushFoldMode::askTable(int stack, PushFoldSide side, int hero, int villain) {
    using rbapp::SeatProblem;
    const rb::poker::TableSpot spot = rb::poker::tableSpot(setup_, stack / 10.0, ante());
    const int players = setup_.players;
    const bool push = side == PushFoldSide::SmallBlindShove;
    // Heads-up the seats are the blinds' own, as in the heads-up chart.
    if (players == rb::poker::kFewestWindowPlayers) {
        // The last two window seats are the blinds: the shover is the small blind at kWindowSeats
        // - 2, the caller the big blind at kWindowSeats - 1. The seats passed in are overwritten,
        // so a notice names these too.
        hero = push ? rb::poker::kWindowSeats - 2 : rb::poker::kWindowSeats - 1;
        villain = rb::poker::kWindowSeats - 2;
    }
    // Also drops the pending question and the shown table, so a late answer cannot replace the
    // notice and marginText goes empty.
    auto refuse = [&](SeatProblem problem) {
        forgetPending();
        emit notice(rbapp::seatProblemText(problem, hero, villain, players, language_));
    };
    const std::optional<int> heroSeat = rb::poker::tableSeat(hero, players);
    if (!heroSeat)
        return refuse(SeatProblem::HeroNotSeated);
    // -1 stands for no shove yet and is matched against the node's shover in onTableSolved.
    int shover = -1;
    // Table seats count in acting order with the big blind last, at seat 5 of 6 players. Once
    // everyone before has folded, that seat has nothing left to open.
    if (push && *heroSeat == players - 1)
        return refuse(SeatProblem::BigBlindOpens);
    if (!push) {
        const std::optional<int> villainSeat = rb::poker::tableSeat(villain, players);
        if (!villainSeat)
            return refuse(SeatProblem::VillainNotSeated);
        // A call needs a shove from an earlier seat: villain 3 against hero 5 passes, villain 5
        // against hero 3 or the same seat twice is refused.
        if (*villainSeat >= *heroSeat)
            return refuse(SeatProblem::VillainNotBefore);
        shover = *villainSeat;
    }
    const rb::poker::TableGame game(spot);
    if (!game.acts(*heroSeat))
        return refuse(SeatProblem::NothingToDecide);
    wanted_.reset();
    wantedTable_ = WantedTable{spot, *heroSeat, shover, ante()};
    // Reset so that the delay timer cannot show the previous solve's figure. A solve that ends
    // within the delay shows no progress, as forgetPending stops the timer.
    progressDone_ = 0;
    progressDelay_->start();
    table_.request(spot);
}

void TExactPushFoldMode::forgetPending() {
    wanted_.reset();
    wantedTable_.reset();
    progressDelay_->stop();
    shown_.reset();
}

void TExactPushFoldMode::onTableProgress(double done) {
    // Stored even while the delay runs: a figure arriving after 120 ms stays unseen until the
    // timer shows it at 300 ms.
    progressDone_ = done;
    if (wantedTable_ && !progressDelay_->isActive())
        emit notice(rbapp::tableProgress(wantedTable_->spot.players(), done, language_));
}

void TExactPushFoldMode::onTableSolved(const rb::poker::TableAnswer& answer) {
    if (!wantedTable_ || !sameSpot(wantedTable_->spot, answer.solution.spot))
        return;
    // Copied because forgetPending clears wantedTable_, while the seat, shover, ante and stacks
    // are still needed below.
    const WantedTable wanted = *wantedTable_;
    forgetPending();
    const std::vector<rb::poker::TableNode>& nodes = answer.solution.nodes;
    // The wanted decision is the one where nobody has called yet between the shover and this seat.
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const auto& node) {
        return node.seat == wanted.seat && node.shover == wanted.shover && node.callers == 0;
    });
    if (found == nodes.end())
        return;
    // The node's position is also its key in strategies and margins, so the nodes must not be
    // reordered or filtered before this.
    const int node = static_cast<int>(found - nodes.begin());
    const rb::poker::Strategy& strategy = answer.solution.strategies[node];
    const rb::RangeWeights weights = rb::depthGridWeights(strategy);
    ShownTable shown{strategy, {}, found->opens(), answer.solution.spot.icm()};
    if (const auto margins = answer.margins.find(node); margins != answer.margins.end())
        shown.margins = margins->second;
    const QString text = rbapp::tableCaption(answer.solution, node, wanted.ante, language_);
    // An open from any seat is reported as SmallBlindShove and an answer to a shove as
    // BigBlindCall, whichever seats are really involved.
    const rb::poker::PushFoldSide side = found->opens() ? rb::poker::PushFoldSide::SmallBlindShove
                                                        : rb::poker::PushFoldSide::BigBlindCall;
    // Back to tenths, from the hero's own stack in the spot. Rounding matters because 12.3 * 10
    // may fall just below 123, which a plain cast would cut to 122.
    const int heroStack =
        static_cast<int>(std::lround(wanted.spot.stacks[size_t(wanted.seat)] * 10));
    emit chartReady(rb::renderHandGrid(weights, pictureLanguage_), text,
                    TExactChartShown{heroStack, wanted.ante, side, weights});
    // After the window has shown it: a picture shown replaces the last table.
    shown_ = shown;
}

// Empty unless a table chart is on show and the hand is a valid class index; heads-up charts have
// no margins here.
QString TExactPushFoldMode::marginText(int hand) const {
    if (!shown_ || hand < 0 || hand >= rb::kHandClassCount)
        return {};
    return rbapp::tableMarginText(rb::handName(hand), shown_->opens, shown_->strategy[hand],
                                  shown_->margins[hand], shown_->icm);
}

void TExactPushFoldMode::onSolved(const rb::poker::StackSolution& solution) {
    // If 10 bb was asked and then 12.5, the answer for 100 tenths is ignored and the one for 125
    // taken. The side is not compared, since one solution yields the chart of either side.
    if (!wanted_ || wanted_->stack != solution.stack || wanted_->ante != solution.ante)
        return;
    const PushFoldSide side = wanted_->side;
    wanted_.reset();
    shown_.reset();
    const rb::poker::ExactChart chart = rb::poker::exactChart(solution, side);
    emit chartReady(rb::renderHandGrid(chart.weights, pictureLanguage_),
                    caption(solution, side, chart.share, language_),
                    TExactChartShown{solution.stack, solution.ante, side, chart.weights});
}

QString TExactPushFoldMode::caption(const rb::poker::StackSolution& solution, PushFoldSide side,
                                    double share, NoteLanguage language) {
    const CaptionWords& words = captionWords(language);
    const char16_t* who = side == PushFoldSide::SmallBlindShove ? words.shoves : words.calls;
    // One arg call fills all four places, so percent signs inside the inserted ante text are never
    // read as place markers. A share of 0.5834 is printed as 58.3, and the percent sign after %4
    // is plain text.
    QString text = QString::fromUtf16(words.sentence)
                       .arg(rb::poker::stackDepthText(solution.stack),
                            QString::fromUtf16(words.antes[int(solution.ante)]),
                            QString::fromUtf16(who), QString::number(share * 100.0, 'f', 1));
    // A stack exactly at the limit gets no warning; only a deeper one does.
    if (solution.stack > kPushFoldDepthLimit)
        text += QString::fromUtf16(words.tooDeep);
    return text;
}
