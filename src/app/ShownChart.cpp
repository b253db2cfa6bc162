#include "app/ShownChart.h"

#include "charts/ChartBook.h"
#include "hands/PushFoldData.h"

TShownChart::TShownChart(QObject* parent) : QObject(parent), ranges_(rb::builtInRanges()) {
    setObjectName(QStringLiteral("shownChart"));
}

void TShownChart::setRangeSource(rb::RangeSource ranges) {
    ranges_ = std::move(ranges);
}

void TShownChart::showBookChart(const QString& chart) {
    if (!chart.isEmpty()) {
        source_ = Source::Book;
        bookChart_ = chart;
        exact_.reset();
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
