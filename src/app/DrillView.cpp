/*
 * Deals a hand in a chosen spot, judges the player's answer by the chart's shares and a random
 * number, explains it and keeps the score. deal() is the centre: it takes the draw held in next_,
 * or a new one, and either passes a question to ask() or, when an exact chart is still being
 * solved, shows a waiting text through waitFor(). ask() also draws the following hand, so that its
 * chart is solved while the player thinks. answer() accepts one reply for each question, and its
 * score row is written on a background thread. Changing the spots, table or stacks must drop
 * next_, or a hand of the old choice would still come.
 */
#include "app/DrillView.h"

#include "app/ChartImage.h"
#include "app/DrillExactCharts.h"
#include "app/ErrorDisplay.h"
#include "app/HandMark.h"
#include "charts/ChartCells.h"
#include "charts/HandGridRenderer.h"
#include "core/StackDepth.h"
#include "core/Tables.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace rb::drill;

namespace {

// Four colours, as many players' tables show suits, so that a glance tells
// a flush draw.
QString cardHtml(QChar rank, QChar suit) {
    struct SuitLook {
        char letter;
        const char* symbol;
        const char* colour;
    };
    static constexpr SuitLook kLooks[] = {{'c', "&#9827;", "#1b7a1b"},
                                          {'d', "&#9830;", "#1f4fc2"},
                                          {'h', "&#9829;", "#c21f1f"},
                                          {'s', "&#9824;", "#111111"}};
    for (const SuitLook& look : kLooks) {
        if (suit == QLatin1Char(look.letter))
            return QStringLiteral("<span style='color:%1'>%2%3</span>")
                .arg(QLatin1StringView(look.colour), rank, QLatin1StringView(look.symbol));
    }
    // A suit letter not in the table is shown as plain text rather than lost.
    return QString(rank) + suit;
}

QString seatsHtml(int hero, const std::vector<int>& villains) {
    QStringList seats;
    for (int seat = 0; seat < rb::kSeatCount; ++seat) {
        const QString name = QLatin1StringView(rb::kSeatNames[size_t(seat)]);
        // The player's own seat is tested first, so it keeps its green mark even if it were listed
        // among the opponents.
        if (seat == hero)
            seats << QStringLiteral("<b style='background:#2e7d32;color:white'>&nbsp;%1&nbsp;</b>")
                         .arg(name);
        else if (std::find(villains.begin(), villains.end(), seat) != villains.end())
            seats << QStringLiteral("<b style='background:#b23b3b;color:white'>&nbsp;%1&nbsp;</b>")
                         .arg(name);
        else
            seats << QStringLiteral("<span style='color:#777'>&nbsp;%1&nbsp;</span>").arg(name);
    }
    return seats.join(u' ');
}

// A band from 1 to 30 reads "1–30", one from 5 to 5 reads "5", and an empty band gives an empty
// text that explanation() checks for.
QString bandText(rb::NumberBand band) {
    if (band.empty())
        return {};
    return band.first == band.last ? QString::number(band.first)
                                   : QStringLiteral("%1–%2").arg(band.first).arg(band.last);
}

QLabel* wrappedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    return label;
}

// Every key that can be an answer in some spot. All are bound once, and answer() ignores those the
// current spot does not offer.
constexpr char kActionKeys[] = "R34CLAFK";

// A table with no decision to ask at the stack drawn is drawn again; a pool
// where that keeps happening is told rather than drawn for ever.
constexpr int kDrawTries = 20;

QString solvingText(const ExactTable& table, int stack) {
    return QStringLiteral("Solving the exact charts: %1 at %2 bb…")
        .arg(rb::drill::exactTableName(table), rb::poker::stackDepthText(stack));
}

} // namespace

// The dealer is given the ranges from sources_ and not from the parameter, which has been moved
// from by then.
TDrillView::TDrillView(TDrillSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), dealer_(sources_.ranges),
      exact_(new TDrillExactCharts(this)) {
    setObjectName(QStringLiteral("DrillView"));
    // One thread keeps the score rows in the order they were answered; with more, two appends to
    // the file could overlap.
    writer_.setMaxThreadCount(1);
    // The view lies over the window's controls, which would show through without a background of
    // its own.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    build();
    addKeys();
    connect(exact_, &TDrillExactCharts::ready, this, [this] {
        // A chart solved ahead for the next hand also ends here. It must not replace the question
        // being thought about, so a new hand is dealt only while the view is waiting.
        if (waiting_)
            rbapp::runGuarded([&] { deal(); });
    });
    connect(exact_, &TDrillExactCharts::progress, this, [this](const QString& text) {
        if (waiting_)
            verdict_->setText(text.toHtmlEscaped());
    });
    connect(exact_, &TDrillExactCharts::failed, this, [this](const QString& message) {
        // The next hand draws again; the player changes the table or the stacks.
        next_.reset();
        if (waiting_)
            verdict_->setText(QStringLiteral("No chart: %1.").arg(message.toHtmlEscaped()));
        waiting_ = false;
        tell(message);
    });
}

TDrillView::~TDrillView() {
    // The last answers reach the file before the program ends.
    waitForScoreFile();
}

void TDrillView::waitForScoreFile() {
    writer_.waitForDone();
}

// Adds the row to the scores in memory and has its bytes written in the background. Empty bytes
// mean there is nothing to write.
void TDrillView::keep(ScoreRow row) {
    const QByteArray bytes = scores_->append(std::move(row));
    if (bytes.isEmpty())
        return;
    // Path and bytes are copied into the task, so the worker does not touch scores_, which start()
    // may replace.
    writer_.start([this, path = scores_->path(), bytes] {
        const QString failure = writeScores(path, bytes);
        // Told on the window's thread; the view waits for this write before
        // it goes, so it is there to be told.
        if (!failure.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, failure] { tell(failure); }, Qt::QueuedConnection);
    });
}

void TDrillView::build() {
    group_ = new QComboBox(this);
    group_->setObjectName(QStringLiteral("DrillGroup"));
    for (Group group : kDrillGroups)
        group_->addItem(groupName(group));
    // This entry stands after the groups and has no group behind it. drillSpots() selects it as
    // the last index, and choosing it by hand just gives the focus back.
    group_->addItem(QStringLiteral("Weak spots chosen"));
    // activated is sent for the player's choice alone, so setCurrentIndex() in drillGroup() and
    // drillSpots() does not start another deal.
    connect(group_, &QComboBox::activated, this, [this](int index) {
        if (index < int(std::size(kDrillGroups)))
            rbapp::runGuarded([&] { drillGroup(kDrillGroups[index]); });
        setFocus();
    });
    weak_ = new QPushButton(QStringLiteral("Weak spots (W)"), this);
    leave_ = new QPushButton(QStringLiteral("Leave drill (Esc)"), this);
    for (QPushButton* button : {weak_, leave_})
        button->setFocusPolicy(Qt::NoFocus);
    connect(weak_, &QPushButton::clicked, this, &TDrillView::showWeakSpots);
    connect(leave_, &QPushButton::clicked, this, &TDrillView::leaveRequested);

    spot_ = wrappedLabel(this);
    spot_->setObjectName(QStringLiteral("DrillSpot"));
    QFont bold = spot_->font();
    bold.setBold(true);
    spot_->setFont(bold);
    seats_ = wrappedLabel(this);
    hand_ = new QLabel(this);
    hand_->setObjectName(QStringLiteral("DrillHand"));
    hand_->setTextFormat(Qt::RichText);
    QFont big = hand_->font();
    // The window's font is set in pixels, another style's in points.
    if (big.pixelSize() > 0)
        big.setPixelSize(big.pixelSize() * 2);
    else
        big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    hand_->setFont(big);
    number_ = new QLabel(this);
    number_->setObjectName(QStringLiteral("DrillNumber"));
    number_->setFont(big);
    number_->setToolTip(QStringLiteral("The random number: the low numbers take the aggressive "
                                       "action, the high ones the passive one"));
    buttonRow_ = new QWidget(this);
    new QHBoxLayout(buttonRow_);
    buttonRow_->layout()->setContentsMargins(0, 0, 0, 0);
    verdict_ = wrappedLabel(this);
    verdict_->setObjectName(QStringLiteral("DrillVerdict"));
    verdict_->setFont(bold);
    explain_ = wrappedLabel(this);
    explain_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scoreLine_ = wrappedLabel(this);
    scoreLine_->setObjectName(QStringLiteral("DrillScore"));
    notice_ = wrappedLabel(this);
    notice_->setObjectName(QStringLiteral("DrillNotice"));
    notice_->setStyleSheet(QStringLiteral("color:#b23b3b"));
    notice_->hide();
    chart_ = new TChartImage(this);
    chart_->setObjectName(QStringLiteral("DrillChart"));
    chart_->setFocusPolicy(Qt::NoFocus);
    mark_ = new THandMark(*chart_);
    // The mark has to follow the picture's size; eventFilter() sees to it.
    chart_->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(group_, 1);
    top->addWidget(weak_);
    top->addWidget(leave_);
    auto* handRow = new QHBoxLayout;
    handRow->addWidget(hand_);
    handRow->addStretch(1);
    numberCaption_ = new QLabel(QStringLiteral("Number"), this);
    handRow->addWidget(numberCaption_, 0, Qt::AlignBottom);
    handRow->addWidget(number_);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(buildStacksRow());
    left->addWidget(spot_);
    left->addWidget(seats_);
    left->addLayout(handRow);
    left->addWidget(buttonRow_);
    left->addWidget(verdict_);
    left->addWidget(explain_, 1);
    left->addWidget(scoreLine_);
    left->addWidget(notice_);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->addLayout(left, 5);
    columns->addWidget(chart_, 6);
}

QWidget* TDrillView::buildStacksRow() {
    stacksRow_ = new QWidget(this);
    stacksRow_->setObjectName(QStringLiteral("DrillStacksRow"));
    auto* row = new QHBoxLayout(stacksRow_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Stacks (S):"), stacksRow_);
    stacks_ = new QLineEdit(stackRangeText(stackRange_), stacksRow_);
    stacks_->setObjectName(QStringLiteral("DrillStacks"));
    stacks_->setToolTip(QStringLiteral("The stacks the exact spots are dealt from, in bb: 5-15, "
                                       "7.5-12 or one stack, 10. Enter takes them."));
    stacks_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.0-000.0")) + 12);
    caption->setBuddy(stacks_);
    auto* unit = new QLabel(QStringLiteral("bb"), stacksRow_);
    table_ = wrappedLabel(stacksRow_);
    table_->setObjectName(QStringLiteral("DrillTable"));
    table_->setToolTip(QStringLiteral("The table, the ante and the payouts are the Push/Fold "
                                      "menu's"));
    row->addWidget(caption);
    row->addWidget(stacks_);
    row->addWidget(unit);
    row->addWidget(table_, 1);
    // drillGroup() shows the row for the exact group, and the S key brings it up from any other.
    stacksRow_->hide();
    return stacksRow_;
}

void TDrillView::addKeys() {
    // Binds a key that works while the focus is in the view or a widget inside it, and runs its
    // handler guarded, so an exception is reported instead of leaving the slot.
    const auto onKey = [this](const QKeySequence& sequence, auto handler) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [handler] { rbapp::runGuarded(handler); });
    };
    for (const char* key = kActionKeys; *key; ++key) {
        const QChar c = QLatin1Char(*key);
        onKey(QKeySequence(QString(c)), [this, c] { answer(c); });
    }
    onKey(QKeySequence(Qt::Key_Space), [this] {
        // Space moves on once the hand is answered, so a question cannot be skipped with it.
        if (answered_)
            deal();
    });
    // The stack field takes the letters, digits and Space it is typed; Enter
    // and Esc reach these keys.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)})
        onKey(QKeySequence(key), [this] { onEnter(); });
    onKey(QKeySequence(Qt::Key_Escape), [this] { onEscape(); });
    onKey(QKeySequence(Qt::Key_S), [this] {
        // A hidden field cannot take the focus, so the row is shown first.
        stacksRow_->show();
        stacks_->setFocus();
        stacks_->selectAll();
    });
    onKey(QKeySequence(Qt::Key_W), [this] { showWeakSpots(); });
    onKey(QKeySequence(Qt::Key_G), [this] {
        group_->setFocus();
        group_->showPopup();
    });
}

// Enter means two things: in the stack field it takes the range typed, elsewhere it deals the next
// hand after an answer.
void TDrillView::onEnter() {
    if (stacks_->hasFocus())
        return takeStacks();
    if (answered_)
        deal();
}

// In the stack field Esc drops what was typed and puts the range in force back; the drill is left
// by pressing it again.
void TDrillView::onEscape() {
    if (!stacks_->hasFocus())
        return emit leaveRequested();
    stacks_->setText(stackRangeText(stackRange_));
    stacksRow_->setVisible(exactGroup_);
    setFocus();
}

void TDrillView::takeStacks() {
    QString fault;
    const std::optional<StackRange> range = readStackRange(stacks_->text(), &fault);
    // On a text that is no range the focus stays in the field and the old range remains in force,
    // so the player can correct what was typed.
    if (!range) {
        tell(fault + u'.');
        return;
    }
    notice_->hide();
    setFocus();
    setStackRange(*range);
}

// Giving a range is also a wish to drill it: this switches to the exact group and deals.
// showStackRange() alone stores and shows the range without touching the hand.
void TDrillView::setStackRange(StackRange range) {
    showStackRange(range);
    drillGroup(Group::ExactPushFold);
}

void TDrillView::showStackRange(StackRange range) {
    stackRange_ = range;
    stacks_->setText(stackRangeText(range));
}

bool TDrillView::exactChartsIdle() const {
    return exact_->idle();
}

ExactTable TDrillView::exactTable() const {
    return sources_.exactTable ? sources_.exactTable() : ExactTable{};
}

// Brings the exact group's target in line with the menu's table and the view's stacks. Called at
// the start of each deal, it makes a change in the menu count from the next hand. Other pools,
// including exact spots chosen as weak, keep the targets they were given.
void TDrillView::followTheMenu() {
    if (!exactGroup_)
        return;
    const ExactTable table = exactTable();
    table_->setText(QStringLiteral("%1, %2 (Push/Fold menu)")
                        .arg(exactTableName(table), anteWords(table.ante))
                        .toHtmlEscaped());
    // With nothing changed the targets and next_ stay, and so does the solve already under way for
    // the next hand. Any difference replaces the target and drops the draw made for the old one.
    const std::vector<ExactTarget>& targets = dealer_.exactTargets();
    if (targets.size() == 1 && targets.front().table == table &&
        targets.front().stacks == stackRange_)
        return;
    dealer_.setExactTargets({ExactTarget{table, stackRange_, std::nullopt}});
    next_.reset();
}

bool TDrillView::eventFilter(QObject* watched, QEvent* event) {
    // The ring lies over the whole picture area, whatever its size.
    if (watched == chart_ && event->type() == QEvent::Resize)
        mark_->setGeometry(chart_->rect());
    return QWidget::eventFilter(watched, event);
}

bool TDrillView::focusNextPrevChild(bool next) {
    // Tab goes round the drill, its group list and its stack field only:
    // the window's controls lie under the drill.
    std::vector<QWidget*> ring{this, group_};
    if (stacksRow_->isVisible())
        ring.push_back(stacks_);
    const auto at =
        std::find_if(ring.begin(), ring.end(), [](QWidget* w) { return w->hasFocus(); });
    // When none of the ring has the focus, counting starts from the drill itself.
    const size_t here = at == ring.end() ? 0 : size_t(at - ring.begin());
    // Going back is a step of size minus one, which avoids a negative index: from 0 in a ring of
    // three, (0 + 2) % 3 is 2, the stack field.
    const size_t step = next ? 1 : ring.size() - 1;
    ring[(here + step) % ring.size()]->setFocus(Qt::TabFocusReason);
    // True tells Qt the move is done; otherwise the search would go on to the window's controls.
    return true;
}

void TDrillView::start() {
    // Rows of an earlier visit may still be on their way to the file, which is read anew below and
    // would lack them.
    waitForScoreFile();
    scores_ = std::make_unique<ScoreFile>(sources_.scoreFile);
    notice_->hide();
    // open() returns its message or an empty text, which tell() ignores. The counts in score_ are
    // not reset, so the run's score goes on after the drill was left and entered again.
    if (!sources_.scoreFile.isEmpty())
        tell(scores_->open());
    updateScore();
    deal();
    setFocus();
}

// Deals nothing, so the question on show stays; the next deal() reads the new ranges.
void TDrillView::setRanges(rb::RangeSource ranges) {
    sources_.ranges = ranges;
    dealer_.setRanges(std::move(ranges));
}

void TDrillView::drillSpots(std::vector<const Spot*> spots, std::vector<ExactTarget> exact) {
    // Cleared before dealing, or followTheMenu() would replace the chosen exact targets with the
    // menu's table.
    exactGroup_ = false;
    stacksRow_->hide();
    dealer_.setSpots(std::move(spots));
    dealer_.setExactTargets(std::move(exact));
    next_.reset();
    group_->setCurrentIndex(group_->count() - 1);
    deal();
}

void TDrillView::drillGroup(Group group) {
    exactGroup_ = group == Group::ExactPushFold;
    stacksRow_->setVisible(exactGroup_);
    const bool everySpot = group == Group::All || exactGroup_;
    // All and the exact group both pass an empty list of spots. What tells them apart is
    // exactGroup_, for which followTheMenu() adds the target when deal() runs.
    dealer_.setSpots(everySpot ? std::vector<const Spot*>{} : spotsOf(group));
    // The exact group's table is the menu's when each hand is dealt.
    dealer_.setExactTargets({});
    next_.reset();
    for (size_t i = 0; i < std::size(kDrillGroups); ++i) {
        if (kDrillGroups[i] == group)
            group_->setCurrentIndex(int(i));
    }
    deal();
}

// Empty when the stack is not solved yet and also when the solved charts hold no decision to ask.
// deal() tells the two apart by calling charts() first.
std::optional<Question> TDrillView::exactQuestion(const Draw& draw, int stack) {
    const ExactCharts* charts = exact_->charts(draw.exact->table, stack);
    return charts ? dealer_.dealExact(*charts, draw.exact->decision) : std::nullopt;
}

// Goes through the draws until one can be asked. A book spot is asked at once, and so is an exact
// spot whose charts are ready. An unsolved one is put off in favour of a solved stack of the same
// range, or waited for when there is none.
void TDrillView::deal() {
    // Cleared first, as this hand ends any earlier wait; waitFor() sets it again if needed.
    waiting_ = false;
    // Set before any charts are fetched, because they are stored by language together with their
    // captions.
    if (sources_.noteLanguage)
        exact_->setLanguage(sources_.noteLanguage());
    followTheMenu();
    for (int tries = 0; tries < kDrawTries; ++tries) {
        if (!next_)
            next_ = dealer_.draw();
        // A copy, because next_ is reset below while the draw is still in use.
        const Draw draw = *next_;
        if (!draw.isExact()) {
            next_.reset();
            return ask(dealer_.deal(*draw.spot));
        }
        // The charts are there, so the draw is used up whether or not it yields a question. If the
        // table has no such decision at this stack, the loop draws another, up to kDrawTries times
        // in all.
        if (exact_->charts(draw.exact->table, draw.stack)) {
            next_.reset();
            if (const std::optional<Question> q = exactQuestion(draw, draw.stack))
                return ask(*q);
            continue; // no such decision at this stack
        }
        // Not solved yet: a stack of the range solved before is asked
        // meanwhile, and the one drawn is kept for a later hand.
        const std::vector<int> solved = exact_->solvedStacks(draw.exact->table, draw.exact->stacks);
        // Say 8.2 bb was drawn and only 10 bb is solved: the player gets a hand at 10 bb now,
        // while next_ keeps 8.2 bb and prepareNext() asks for its solve. The player thus waits
        // only when no solved stack of the range gives a question.
        if (!solved.empty()) {
            if (const std::optional<Question> q = exactQuestion(draw, dealer_.pickStack(solved)))
                return ask(*q);
        }
        return waitFor(draw);
    }
    // A new draw is made next time, once the player has changed the table or the stacks.
    next_.reset();
    tell(QStringLiteral("No spot to ask: the table has no decision to make at these stacks."));
}

void TDrillView::ask(const Question& question) {
    question_ = question;
    // Must come before showQuestion(), which builds the buttons from answers_.
    answers_ = answersOf(*question_.spot);
    answered_ = false;
    showQuestion();
    // Started once the question is on the screen, so dealing and drawing do not count as thinking
    // time.
    clock_.start();
    prepareNext();
}

// Chooses the next hand early, to use the player's thinking time for its solve. A draw that deal()
// put off is still in next_ and is asked for again, which does nothing if its solve is already
// running.
void TDrillView::prepareNext() {
    if (!next_)
        next_ = dealer_.draw();
    if (next_->isExact() && !exact_->charts(next_->exact->table, next_->stack))
        exact_->ask(next_->exact->table, next_->stack);
}

void TDrillView::waitFor(const Draw& draw) {
    // Set before the ask at the end, so that a ready() or failed() it leads to finds the view
    // waiting.
    waiting_ = true;
    // An empty question has no spot and answers_ is empty, so the action keys do nothing and no
    // answer buttons are left while waiting.
    question_ = Question{};
    answers_.clear();
    answered_ = false;
    spot_->setText(solvingText(draw.exact->table, draw.stack).toHtmlEscaped());
    spot_->setToolTip(QString());
    seats_->hide();
    hand_->clear();
    number_->clear();
    numberCaption_->hide();
    clearAnswer(QStringLiteral("Wait a moment…"));
    exact_->ask(draw.exact->table, draw.stack);
}

void TDrillView::showQuestion() {
    const Spot& spot = *question_.spot;
    spot_->setText(spot.words.toHtmlEscaped());
    spot_->setToolTip(spot.name);
    // Push/fold spots are shown without the row of seats; their words have to describe the spot.
    seats_->setText(spot.group == Group::PushFold ? QString()
                                                  : seatsHtml(spot.hero, spot.villains));
    seats_->setVisible(spot.group != Group::PushFold);
    // A hand can arrive while the player is typing a range, for instance when a solve ends. The
    // row then stays, or the field would vanish under the cursor.
    stacksRow_->setVisible(exactGroup_ || stacks_->hasFocus());
    const DealtCards& cards = question_.cards;
    hand_->setText(cardHtml(cards.rank1, cards.suit1) + QStringLiteral("&nbsp;") +
                   cardHtml(cards.rank2, cards.suit2));
    hand_->setToolTip(cards.text());
    number_->setText(QString::number(question_.number));
    numberCaption_->show();
    clearAnswer(QStringLiteral("Your answer?"));
}

// Takes away everything that would give the answer away: verdict colour, explanation, mark and
// chart. The buttons are made again from answers_, which the caller must have set before.
void TDrillView::clearAnswer(const QString& verdict) {
    verdict_->setText(verdict);
    verdict_->setStyleSheet(QString());
    explain_->clear();
    mark_->clearMark();
    chart_->setPicture(QImage());
    updateButtons();
}

void TDrillView::updateButtons() {
    // deleteLater() keeps a button alive until the event loop runs again, in case its own click is
    // still being handled.
    for (QPushButton* button : buttons_)
        button->deleteLater();
    buttons_.clear();
    for (const Answer& a : answers_) {
        auto* button = new QPushButton(QStringLiteral("%1  %2").arg(a.key, a.action), buttonRow_);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QStringLiteral("Key %1").arg(a.key));
        // Copied because the entry in answers_ goes with the next question, while the button may
        // live a little longer.
        const QChar key = a.key;
        connect(button, &QPushButton::clicked, this,
                [this, key] { rbapp::runGuarded([&] { answer(key); }); });
        buttonRow_->layout()->addWidget(button);
        buttons_.push_back(button);
    }
}

// The pointer leads into answers_ and holds until that list is changed. Small letters count as
// capitals.
const Answer* TDrillView::answerOfKey(QChar key) const {
    for (const Answer& a : answers_) {
        if (a.key == key.toUpper())
            return &a;
    }
    return nullptr;
}

// The one way in for keys and buttons. It returns false and changes nothing when the hand is
// already answered, when no question is up, or when the spot does not offer the key.
bool TDrillView::answer(QChar key) {
    const Answer* given = answerOfKey(key);
    if (answered_ || !question_.spot || !given)
        return false;
    answered_ = true;
    const double seconds = clock_.elapsed() / 1000.0;
    // The number decides between the actions of a mixed hand. With 30 % aggressive on the numbers
    // 1 to 30 and the rest folded, raising at 20 is right, raising at 60 is the right action at
    // the wrong number, and a hand whose aggressive share is zero makes the raise wrong at any
    // number.
    const Verdict verdict = judge(question_.shares, question_.number, given->pick);
    ++score_.answers;
    score_.seconds += seconds;
    // The right action at the wrong number ends the streak too.
    score_.streak = verdict == Verdict::Right ? score_.streak + 1 : 0;
    (verdict == Verdict::Right                    ? score_.right
     : verdict == Verdict::RightActionWrongNumber ? score_.rightActionWrongNumber
                                                  : score_.wrong)++;
    const rb::Pick pick = rb::pickAt(question_.shares, question_.number);
    // There is no score file object before the first start().
    if (scores_) {
        ScoreRow row;
        // UTC keeps the rows in order across a change of the clock or the time zone.
        row.date = QDateTime::currentDateTimeUtc();
        row.spot = question_.spot->name;
        row.hand = question_.cards.text();
        row.number = question_.number;
        row.answer = given->action;
        row.pick = question_.spot->decision.actionName(pick);
        row.seconds = seconds;
        row.result = verdictText(verdict);
        keep(std::move(row));
    }
    showAnswer(*given, verdict);
    updateScore();
    // Sent last, when score and screen are up to date, so a receiver may deal the next hand at
    // once.
    emit answered();
    return true;
}

void TDrillView::showAnswer(const Answer& given, Verdict verdict) {
    const rb::Decision& d = question_.spot->decision;
    const rb::Pick pick = rb::pickAt(question_.shares, question_.number);
    const QString picked = d.actionName(pick);
    switch (verdict) {
    case Verdict::Right:
        verdict_->setText(QStringLiteral("Right: %1.").arg(picked));
        verdict_->setStyleSheet(QStringLiteral("color:#2e7d32"));
        break;
    case Verdict::RightActionWrongNumber:
        verdict_->setText(QStringLiteral("Right action, wrong number: %1 is played at other "
                                         "numbers; at %2 it is %3.")
                              .arg(given.action)
                              .arg(question_.number)
                              .arg(picked));
        verdict_->setStyleSheet(QStringLiteral("color:#b26a00"));
        break;
    case Verdict::Wrong:
        verdict_->setText(QStringLiteral("Wrong: %1 never plays %2 here; at %3 it is %4.")
                              .arg(rb::handName(question_.hand), given.action)
                              .arg(question_.number)
                              .arg(picked));
        verdict_->setStyleSheet(QStringLiteral("color:#b23b3b"));
        break;
    }
    explain_->setText(explanation());
    // The chart the pick is read from; a fold is read from the chart of
    // the answer given, or the first chart of the spot.
    const rb::Pick shownPick = pick != rb::Pick::Rest ? pick : given.pick;
    // A spot without a passive action has one chart, so the aggressive one is taken whatever the
    // pick.
    const bool passive = shownPick == rb::Pick::Passive && d.hasPassive();
    const QString chart = passive ? d.passiveChart : d.aggressiveChart;
    showChart(chart, {rb::handName(question_.hand) + QStringLiteral(" ") + question_.cards.text(),
                      QStringLiteral("Number %1: %2").arg(question_.number).arg(picked)});
}

QString TDrillView::explanation() const {
    const rb::Decision& d = question_.spot->decision;
    const rb::HandShares& s = question_.shares;
    QStringList parts;
    const auto share = [&](const QString& action, double value, rb::NumberBand band) {
        // An action with no share is left out; the small margin also catches remainders of
        // floating-point sums in rest().
        if (value <= 1e-6)
            return;
        const QString numbers = bandText(band);
        // A share can be too small to get a number of its own; its band is empty and the
        // percentage stands alone.
        parts << (numbers.isEmpty() ? QStringLiteral("%1 %2%").arg(action).arg(qRound(value * 100))
                                    : QStringLiteral("%1 %2% (numbers %3)")
                                          .arg(action)
                                          .arg(qRound(value * 100))
                                          .arg(numbers));
    };
    share(d.aggressiveAction, s.aggressive, rb::aggressiveBand(s));
    if (d.hasPassive())
        share(d.passiveAction, s.passive, rb::passiveBand(s));
    const rb::NumberBand aggressive = rb::aggressiveBand(s);
    const rb::NumberBand passive = rb::passiveBand(s);
    // The rest has what lies between the two bands. With aggressive on 1 to 30 and passive on 81
    // to 100 it is 31 to 80; without a passive action it runs from 31 to 100.
    const rb::NumberBand rest{aggressive.last + 1, d.hasPassive() ? passive.first - 1 : 100};
    share(d.restAction, s.rest(), rest);
    QString text = QStringLiteral("<b>%1</b> here: %2.")
                       .arg(rb::handName(question_.hand), parts.join(QStringLiteral(", ")));
    // A hand played one way at every number needs no word about the numbers.
    if (parts.size() > 1)
        text += QStringLiteral(" The low numbers take the aggressive action, the high ones the "
                               "passive one, the rest what lies between.");
    // An exact chart's caption stands in its note's place, as in the window.
    const QString note = question_.spot->exact ? question_.spot->exact->caption
                         : sources_.noteOf     ? sources_.noteOf(question_.spot->aggressiveNode)
                                               : QString();
    if (!note.isEmpty())
        text += QStringLiteral("<br><i>%1</i>").arg(note.toHtmlEscaped());
    return text;
}

void TDrillView::showChart(const QString& chart, const QStringList& lines) {
    // An exact chart has no stored picture and is drawn from the weights kept with its spot. Any
    // other chart is loaded by name through the source.
    if (const std::optional<ExactSpot>& exact = question_.spot->exact)
        chart_->setPicture(rb::renderHandGrid(exact->weights, sources_.noteLanguage
                                                                  ? sources_.noteLanguage()
                                                                  : rb::PictureLanguage::Russian));
    else if (sources_.loadPicture)
        sources_.loadPicture(*chart_, chart);
    const rb::ChartCells cells = rb::ChartCells::handGrid();
    // Sized here as well as on a resize, so the mark fits the picture area from the first answer
    // on.
    mark_->setGeometry(chart_->rect());
    mark_->setMark({cells.cell(question_.hand)}, lines);
}

void TDrillView::updateScore() {
    const RunScore& s = score_;
    // One line at the window's design size, where the verdicts' own words
    // ("right action, wrong number") made it wrap.
    QString text = QStringLiteral("%1 answers: %2 right, %3 wrong number, %4 wrong · streak %5")
                       .arg(s.answers)
                       .arg(s.right)
                       .arg(s.rightActionWrongNumber)
                       .arg(s.wrong)
                       .arg(s.streak);
    // Avoids dividing by zero before the first answer. Four answers in 10 seconds give "2.5 s
    // each".
    if (s.answers > 0)
        text += QStringLiteral(" · %1 s each").arg(s.seconds / s.answers, 0, 'f', 1);
    scoreLine_->setText(text);
}

// An empty message is ignored, so callers can pass on a result without testing it. The notice
// stays up until the drill is started again or a stack range is taken.
void TDrillView::tell(const QString& message) {
    if (message.isEmpty())
        return;
    notice_->setText(message.toHtmlEscaped());
    notice_->show();
}

// Lists the spots with their recent mistakes and drills the ticked ones as a pool of their own.
// The event loop runs on inside exec(), so a solve that ends meanwhile can still deal a hand
// behind the box.
void TDrillView::showWeakSpots() {
    const std::vector<SpotRecord> records =
        scores_ ? weakSpots(scores_->rows()) : std::vector<SpotRecord>{};
    QDialog box(this);
    box.setWindowTitle(QStringLiteral("Weak spots"));
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(
        new QLabel(QStringLiteral("Spots by mistakes in their last %1 answers. Space ticks a spot, "
                                  "Enter drills the ticked ones.")
                       .arg(kRecentAnswers),
                   &box));
    auto* list = new QListWidget(&box);
    list->setObjectName(QStringLiteral("WeakSpotList"));
    int ticked = 0;
    for (const SpotRecord& r : records) {
        if (!spotByName(r.spot) && !exactTargetByName(r.spot))
            continue; // a spot of another version of the book
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 — wrong %2 of the last %3; right %4 of %5 in all")
                .arg(r.spot)
                .arg(r.recentMistakes)
                .arg(r.recent)
                .arg(r.totalRight)
                .arg(r.total),
            list);
        // The line's text also holds the counts, so the bare name is stored with the item and
        // looked up again after the box closes.
        item->setData(Qt::UserRole, r.spot);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The first five spots with a recent mistake start ticked, so Enter alone gives a useful
        // drill. Spots without one are listed but left for the player to tick.
        const bool tick = r.recentMistakes > 0 && ticked < 5;
        ticked += tick ? 1 : 0;
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
    if (list->count() == 0)
        list->addItem(QStringLiteral("No answers yet: drill a while first."));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Drill the ticked spots"));
    // Enter in the list drills, whatever the style makes the default.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    box.resize(560, 360);
    if (box.exec() != QDialog::Accepted)
        return;
    std::vector<const Spot*> chosen;
    std::vector<ExactTarget> exact;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const QString name = item->data(Qt::UserRole).toString();
        // A name is looked for among the book's spots first, then as an exact target, which
        // carries its own table and stacks instead of the menu's.
        if (const Spot* spot = spotByName(name))
            chosen.push_back(spot);
        else if (std::optional<ExactTarget> target = exactTargetByName(name))
            exact.push_back(std::move(*target));
    }
    // With nothing ticked the present pool and the hand on show stay as they are.
    if (!chosen.empty() || !exact.empty())
        drillSpots(std::move(chosen), std::move(exact));
}
