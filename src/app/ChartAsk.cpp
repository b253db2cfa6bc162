#include "app/ChartAsk.h"

#include "app/ChartImage.h"
#include "app/ChartWindow.h"
#include "app/ErrorDisplay.h"
#include "app/HandEverywhere.h"
#include "app/HandField.h"
#include "app/HandMark.h"
#include "app/ShownChart.h"
#include "charts/ChartBook.h"
#include "core/StackField.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QTreeWidget>

TChartAsk::TChartAsk(TChartWindow& window)
    : QObject(&window.picture()), window_(window), image_(window.picture()),
      shown_(window.shownChart()), ranges_(rb::builtInRanges()),
      mark_(new THandMark(window.picture())), field_(new THandField(window.picture())) {
    // A child of the picture area, so that it goes before the mark and the
    // field it looks after.
    setObjectName(QStringLiteral("chartAsk"));
    image_.installEventFilter(this);
    createMenu();
    connect(field_, &THandField::asked, this,
            [this](const QString& text) { rbapp::runGuarded([&] { askFromField(text); }); });
    const auto refresh = [this] { rbapp::runGuarded([&] { refreshAnswers(); }); };
    connect(&window, &TChartWindow::stackTextChanged, this, refresh);
    connect(&window, &TChartWindow::randomNumberShown, this, refresh);
    connect(&window.shownChart(), &TShownChart::shown, this, &TChartAsk::pictureShown);
}

TChartAsk::~TChartAsk() = default;

// Null until the list has been opened for the first time.
THandEverywhere* TChartAsk::everywhere() const {
    return everywhere_;
}

void TChartAsk::createMenu() {
    mChart = &window_.chartMenu();
    mAskHand = mChart->addAction(QStringLiteral("Ask a Hand..."));
    mAskHand->setObjectName(QStringLiteral("mAskHand"));
    mAskHand->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mHandEverywhere = mChart->addAction(QStringLiteral("Hand in Every Situation..."));
    mHandEverywhere->setObjectName(QStringLiteral("mHandEverywhere"));
    mHandEverywhere->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    mChart->addSeparator();
    mClearMark = mChart->addAction(QStringLiteral("Clear the Mark"));
    mClearMark->setObjectName(QStringLiteral("mClearMark"));
    connect(mAskHand, &QAction::triggered, this, [this] { openHandField(); });
    connect(mHandEverywhere, &QAction::triggered, this,
            [this] { rbapp::runGuarded([&] { openEverywhere(); }); });
    connect(mClearMark, &QAction::triggered, this, &TChartAsk::clearMark);
    // The picture changes with it, and hover and the ring answer on either.
    mAllActions = mChart->addAction(QStringLiteral("All actions"));
    mAllActions->setObjectName(QStringLiteral("mAllActions"));
    mAllActions->setCheckable(true);
    TShownChart* shown = &window_.shownChart();
    connect(mAllActions, &QAction::toggled, shown,
            [shown](bool on) { rbapp::runGuarded([&] { shown->setAllActions(on); }); });
    connect(shown, &TShownChart::allActionsChanged, mAllActions, &QAction::setChecked);
    window_.keepInStorage(
        {[shown](const rb::RestoredFormState& stored) {
             if (stored.allActions)
                 shown->setAllActions(*stored.allActions);
         },
         [shown](rb::FormState& state) { state.allActions = shown->allActions(); }});
}

void TChartAsk::setRangeSource(rb::RangeSource ranges) {
    ranges_ = std::move(ranges);
    answers_.reset();
    cells_.reset();
    refreshAnswers();
    refreshEverywhere();
}

void TChartAsk::setComboSource(rb::ComboSource combos) {
    combos_ = std::move(combos);
    answers_.reset();
    refreshAnswers();
    refreshEverywhere();
}

const rb::ChartAnswers& TChartAsk::answers() {
    // The reference returned holds until the next change of source resets the pointer.
    if (!answers_) {
        answers_ = std::make_unique<rb::ChartAnswers>(ranges_, rb::ChartBook::builtIn().pushFold());
        answers_->setComboSource(combos_);
    }
    return *answers_;
}

// An exact chart is drawn as a hand grid, as the book's ranges are.
const rb::ChartCells& TChartAsk::cells() {
    // The layout belongs to the picture now shown. pictureShown() must drop it, or clicks would be
    // read by the last chart's cells.
    if (!cells_) {
        switch (shown_.source()) {
        case TShownChart::Source::Nothing:
            cells_ = std::make_unique<rb::ChartCells>();
            break;
        case TShownChart::Source::Book:
            cells_ = std::make_unique<rb::ChartCells>(
                rb::ChartCells::forChart(answers(), shown_.bookChart()));
            break;
        case TShownChart::Source::Exact:
            cells_ = std::make_unique<rb::ChartCells>(rb::ChartCells::handGrid());
            break;
        }
    }
    return *cells_;
}

const QString& TChartAsk::shownChart() const {
    return shown_.bookChart();
}

// ---- What the window tells ----

// Another picture, or a selection that kept the picture: either way the
// mark goes.
void TChartAsk::pictureShown() {
    cells_.reset();
    clearMark();
}

int TChartAsk::randomNumber() const {
    return window_.randomNumber();
}

// The stack typed in the bb field, in big blinds, read as Push and the
// exact charts read it; 0 for none.
double TChartAsk::typedDepth() const {
    return rb::TypedStack(window_.stackText()).answerBigBlinds();
}

// ---- Answers ----

// An exact chart answers with the frequencies its picture shows.
// A typed combination is answered for itself where its class is one of the
// hands asked.
std::vector<rb::HandAnswer> TChartAsk::answersFor(const std::vector<int>& hands, int combo) {
    const TExactChartShown* exact = shown_.exactChart();
    if (!exact)
        return answers().answers(shown_.bookChart(), {hands, combo});
    std::vector<rb::HandAnswer> out;
    for (const int hand : hands) {
        const rb::HandAnswer a = rb::rangeAnswer(shown_.action(), exact->weights, hand);
        // Asked for AhKh, only the suited ace-king answer is narrowed to that combination; other
        // hands keep the answer of their class. A combo of -1 means that none was typed.
        const bool ofCombo = combo >= 0 && rb::comboClass(combo) == hand;
        out.push_back(ofCombo ? rb::withCombos(a, rb::comboWeightsOf(exact->weights), combo) : a);
    }
    return out;
}

QStringList TChartAsk::answerLinesFor(const std::vector<int>& hands, int combo) {
    if (shown_.source() == TShownChart::Source::Nothing) {
        QStringList lines;
        for (const int hand : hands)
            lines << rb::handName(hand) + QStringLiteral(": no chart is shown yet");
        return lines;
    }
    // Here the answer comes from otherAnswer_, hand by hand; the combination, random number and
    // typed stack are not passed on.
    if (shown_.source() == TShownChart::Source::Exact && otherPictureAnswers()) {
        QStringList lines;
        for (const int hand : hands)
            lines << otherAnswer_(hand);
        return lines;
    }
    return rb::answerLines(answersFor(hands, combo), randomNumber(), typedDepth());
}

int TChartAsk::cellAt(const QPoint& areaPoint) {
    const TChartImage& image = image_;
    // Without a picture there is no scale to turn the point into a cell. The number returned
    // otherwise is also the hand's number, and callers use it as both.
    if (image.picture().isNull())
        return -1;
    return rb::cellAtAreaPoint(cells(), areaPoint, image.drawnRect(), image.picture().size());
}

QString TChartAsk::answerAt(const QPoint& areaPoint) {
    const int cell = cellAt(areaPoint);
    return cell < 0 ? QString() : answerLinesFor({cell}).join(u'\n');
}

// ---- The mark ----

void TChartAsk::ask(const QString& handText) {
    // Parsing comes first because it throws on text it cannot read; the last question then stays
    // as it was.
    rb::HandText hands = rb::parseHandQuery(handText);
    askedText_ = handText.trimmed();
    asked_ = std::move(hands.hands);
    askedCombo_ = hands.combo;
    markAsked();
    // A visible list follows the new hand. A hidden one is left alone, since openEverywhere()
    // fills it when it is next shown.
    if (everywhere_ && everywhere_->isVisible())
        showEverywhere(askedText_);
}

void TChartAsk::markAsked() {
    if (asked_.empty())
        return;
    std::vector<QRect> rings;
    // A chart without cells still gets its answer lines, only no rings.
    if (!cells().isEmpty()) {
        for (const int hand : asked_)
            rings.push_back(cells().cell(hand));
    }
    mark_->setMark(rings, answerLinesFor(asked_, askedCombo_));
}

void TChartAsk::refreshAnswers() {
    // The asked hands outlive the mark. Without this test, typing a stack would bring back a mark
    // the user had cleared.
    if (mark_->isMarked())
        markAsked();
}

void TChartAsk::clearMark() {
    mark_->clearMark();
}

// ---- The hand field ----

void TChartAsk::openHandField() {
    field_->edit()->setText(askedText_);
    field_->open();
}

void TChartAsk::askFromField(const QString& text) {
    // The field closes only when the hand was understood. Unreadable text keeps it open with the
    // message, and other errors pass on to the caller's guard.
    try {
        ask(text);
        field_->close();
    } catch (const rb::HandTextError& e) {
        field_->refuse(e.message());
    }
}

// ---- The hand in every situation ----

void TChartAsk::openEverywhere() {
    if (!everywhere_) {
        everywhere_ = new THandEverywhere(&window_.window());
        connect(everywhere_, &THandEverywhere::handEdited, this, [this](const QString& text) {
            rbapp::runGuarded([&] {
                try {
                    showEverywhere(text);
                } catch (const rb::HandTextError& e) {
                    everywhere_->refuse(e.message());
                }
            });
        });
        connect(everywhere_, &THandEverywhere::chosen, this,
                [this](int nodeId) { rbapp::runGuarded([&] { chooseSituation(nodeId); }); });
    }
    if (!askedText_.isEmpty())
        showEverywhere(askedText_);
    if (const int node = window_.selectedNodeId(); node >= 0)
        everywhere_->setCurrentNode(node);
    everywhere_->show();
    everywhere_->raise();
    everywhere_->activateWindow();
    // A new hand is typed at once over the one asked before; Down or Enter
    // goes on into the list.
    everywhere_->handEdit()->setFocus(Qt::OtherFocusReason);
    everywhere_->handEdit()->selectAll();
}

// The open list follows the player's range files as the charts do, and
// keeps the row the player is on.
void TChartAsk::refreshEverywhere() {
    if (!everywhere_ || !everywhere_->isVisible())
        return;
    const int row = everywhere_->list()->currentIndex().row();
    const int node = row >= 0 ? everywhere_->rowNode(row) : -1;
    try {
        showEverywhere(everywhere_->handEdit()->text());
    } catch (const rb::HandTextError&) {
        return; // the field's text is refused already, and its rows are none
    }
    if (node >= 0)
        everywhere_->setCurrentNode(node);
}

void TChartAsk::showEverywhere(const QString& handText) {
    const rb::HandText asked = rb::parseHandQuery(handText);
    everywhere_->showRows(handText, asked, answers().everywhere(asked));
}

// The chosen situation is shown as the tree shows it, then its chart is
// asked about the list's hand.
void TChartAsk::chooseSituation(int nodeId) {
    const QString handText = everywhere_->handEdit()->text();
    rb::HandText hands = rb::parseHandQuery(handText);
    window_.selectNode(nodeId);
    askedText_ = handText.trimmed();
    asked_ = std::move(hands.hands);
    askedCombo_ = hands.combo;
    markAsked();
}

// ---- The picture area's events ----

bool TChartAsk::showTooltip(const QPoint& areaPoint, const QPoint& globalPoint) {
    // False tells the event filter that there is nothing to show, and it hides the old tip.
    const int cell = cellAt(areaPoint);
    if (cell < 0)
        return false;
    const TChartImage& image = image_;
    // The cell is in picture pixels and is scaled to the place where the picture is drawn.
    // Rounding goes outward, so 10.4 to 20.6 becomes 10 to 21. The tip goes when the mouse leaves
    // this rectangle, so the next cell gets its own.
    const QRect cellRect =
        rb::areaRectOf(cells().cell(cell), image.drawnRect(), image.picture().size())
            .toAlignedRect();
    QToolTip::showText(globalPoint, answerLinesFor({cell}).join(u'\n'), &image_, cellRect);
    return true;
}

// A click on a cell asks about its hand; a click beside the cells takes the
// mark away.
void TChartAsk::askClickedCell(const QPoint& areaPoint) {
    const int cell = cellAt(areaPoint);
    if (cell < 0) {
        clearMark();
        return;
    }
    // The question is set directly, without ask(): there is no text to parse, and an open list
    // keeps its own hand.
    askedText_ = rb::handName(cell);
    asked_ = {cell};
    askedCombo_ = -1;
    markAsked();
}

bool TChartAsk::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &image_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        // The mark is laid over the whole picture area and has to follow its size.
        mark_->setGeometry(image_.rect());
        break;
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Stays false when the answer fails with an error, so a tip from another cell does not
        // linger.
        bool shown = false;
        rbapp::runGuarded([&] { shown = showTooltip(help->pos(), help->globalPos()); });
        if (!shown)
            QToolTip::hideText();
        // The tooltip event ends here; resizes and clicks go on to the picture area.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        rbapp::runGuarded([&] { askClickedCell(mouse->position().toPoint()); });
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
