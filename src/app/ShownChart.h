#pragma once
// What the picture area shows, whatever drew it: a chart of the book (its
// compiled-in picture, or the one drawn from the player's range) or an
// exact push/fold chart solved for the typed stack. Asking a hand and
// copying the range read it here, so that both answer for the picture on
// the screen and not for the last chart of the book.
//
// The window tells it each showing; the additions follow shown().

#include "charts/HandQuery.h"
#include "core/PictureLanguage.h"
#include "engine/PictureTarget.h"
#include "hands/HandRange.h"
#include "poker/Ante.h"
#include "poker/ExactPushFold.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// An exact push/fold chart, as its picture is drawn.
struct TExactChartShown {
    int stack = 0; // tenths of a big blind
    rb::poker::Ante ante = rb::poker::Ante::None;
    rb::poker::PushFoldSide side = rb::poker::PushFoldSide::SmallBlindShove;
    rb::RangeWeights weights{}; // the frequencies the picture shows
};

class TShownChart : public QObject {
    Q_OBJECT
public:
    enum class Source { Nothing, Book, Exact };

    explicit TShownChart(QObject* parent = nullptr);

    // Where a book chart's range is read: the player's range where it
    // replaces the chart, else the built-in one.
    void setRangeSource(rb::RangeSource ranges);

    // A chart of the book is shown. An empty name: the selection had no
    // chart, and the picture (whatever drew it) stays.
    void showBookChart(const QString& chart);
    void showExactChart(const TExactChartShown& chart);

    Source source() const { return source_; }
    // The book's chart on the screen; empty while an exact chart or nothing is.
    const QString& bookChart() const { return bookChart_; }
    // The exact chart on the screen; nullptr while another picture is.
    const TExactChartShown* exactChart() const { return exact_ ? &*exact_ : nullptr; }
    // The range the picture is drawn from; nullptr for a stack table, a
    // chart the book does not know, or no picture.
    const rb::RangeWeights* range() const;
    // What a hand in the range is played as: "Raise", "Push", "Call", ...
    QString action() const;

    // Chart > All actions: a book chart with a range is drawn as its whole
    // decision (charts/DecisionRenderer.h) into the picture target, with the
    // random number's bands framed; off, drawSpecified puts the chart's own
    // picture back.
    void setPictureTarget(rb::IPictureTarget* target,
                          std::function<void(const QString& chart)> drawSpecified);
    void setAllActions(bool on);
    bool allActions() const { return allActions_; }
    // The language of the decision picture's words (Russian until told).
    void setPictureLanguage(rb::PictureLanguage language);
    void setRandomNumber(int number);
    // The whole decision is on the screen.
    bool showsDecision() const;

signals:
    // A showing, also one that kept the picture: what was put over the old
    // picture (a mark) goes.
    void shown();
    void allActionsChanged(bool on);

private:
    Source source_ = Source::Nothing;
    QString bookChart_;
    std::optional<TExactChartShown> exact_;
    rb::RangeSource ranges_;
    rb::IPictureTarget* target_ = nullptr;
    std::function<void(const QString&)> drawSpecified_;
    bool allActions_ = false;
    int randomNumber_ = 0;
    rb::PictureLanguage pictureLanguage_ = rb::PictureLanguage::Russian;

    void drawDecision();
};
