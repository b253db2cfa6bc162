/*
 * Remembers which picture is on screen, a book chart by name or an exact chart by value, and
 * answers for its range and action from that record. A showing updates the record first and emits
 * shown() last, so that listeners read the new state. Nothing is drawn here but the whole
 * decision, and only while showsDecision() holds; a new range source, language or random number
 * redraws it without shown(), as the chart stays the same.
 */
#include "app/ShownChart.h"

#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/DecisionRenderer.h"
#include "hands/PushFoldData.h"

TShownChart::TShownChart(QObject* parent) : QObject(parent), ranges_(rb::builtInRanges()) {
    setObjectName(QStringLiteral("shownChart"));
}

void TShownChart::setRangeSource(rb::RangeSource ranges) {
    ranges_ = std::move(ranges);
    if (showsDecision())
        drawDecision();
}

void TShownChart::showBookChart(const QString& chart) {
    if (!chart.isEmpty()) {
        source_ = Source::Book;
        bookChart_ = chart;
        exact_.reset();
        // showsDecision() reads source_ and bookChart_, so both are set before this test.
        if (showsDecision())
            drawDecision();
    }
    emit shown();
}

void TShownChart::showExactChart(const TExactChartShown& chart) {
    source_ = Source::Exact;
    bookChart_.clear();
    exact_ = chart;
    emit shown();
}

const rb::RangeWeights* TShownChart::range() const {
    switch (source_) {
    case Source::Nothing:
        break;
    case Source::Book:
        return ranges_ ? ranges_(bookChart_) : nullptr;
    case Source::Exact:
        // exact_ is filled wherever source_ becomes Exact, so it is read unchecked. The pointer
        // leads into this object: the next book chart shown ends it.
        return &exact_->weights;
    }
    return nullptr;
}

// An exact chart plays its hands as the book's push/fold chart of its side
// does.
QString TShownChart::action() const {
    switch (source_) {
    case Source::Nothing:
        break;
    case Source::Book:
        return rb::chartAction(bookChart_);
    case Source::Exact:
        return rb::chartAction(exact_->side == rb::poker::PushFoldSide::SmallBlindShove
                                   ? rb::pusherChartName()
                                   : rb::callerChartName());
    }
    return {};
}

void TShownChart::setPictureTarget(rb::IPictureTarget* target,
                                   std::function<void(const QString&)> drawSpecified) {
    target_ = target;
    drawSpecified_ = std::move(drawSpecified);
}

void TShownChart::setAllActions(bool on) {
    if (on == allActions_)
        return;
    allActions_ = on;
    emit allActionsChanged(on);
    // With an exact chart or nothing on screen the flag is only kept; the next book chart shown
    // follows it.
    if (source_ != Source::Book)
        return;
    if (showsDecision())
        drawDecision();
    else if (drawSpecified_)
        drawSpecified_(bookChart_);
    emit shown();
}

void TShownChart::setPictureLanguage(rb::PictureLanguage language) {
    if (language == pictureLanguage_)
        return;
    pictureLanguage_ = language;
    if (showsDecision())
        drawDecision();
}

// The framed bands follow the number; the cells stay where they are, so
// what was put over the picture stays too.
void TShownChart::setRandomNumber(int number) {
    if (number == randomNumber_)
        return;
    randomNumber_ = number;
    if (showsDecision())
        drawDecision();
}

bool TShownChart::showsDecision() const {
    // A range that is not null also proves that ranges_ can be called, which drawDecision() relies
    // on as it does on target_.
    return allActions_ && target_ && source_ == Source::Book && range() != nullptr;
}

// Drawn at the chart's own picture size, so that its cells lie where the
// chart's hand grid has them.
void TShownChart::drawDecision() {
    target_->setPicture(rb::renderDecision(rb::decisionForChart(bookChart_), ranges_, randomNumber_,
                                           rb::chartPictureSize(bookChart_), pictureLanguage_));
}
