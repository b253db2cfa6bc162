#pragma once
// Asking the shown chart about a hand, by mouse and by keyboard. Hovering a
// cell of a hand grid or a stack table shows the hand's answer in a tooltip;
// clicking it, or typing the hand (Chart > Ask a Hand, Ctrl+F), rings its
// cell and shows the answer beside it until the next selection. The answer
// follows the random number and the typed stack depth. Chart > Hand in Every
// Situation (Ctrl+Shift+F) lists the hand's answer in each situation of the
// tree; choosing a row selects that node of the tree.
//
// It answers for the picture on the screen, whatever drew it (a chart of the
// book or an exact push/fold chart), as the window's shown chart tells, and
// follows each new random number and each change of the typed stack.

#include "charts/ChartCells.h"
#include "charts/HandQuery.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class TChartImage;
class TChartWindow;
class THandEverywhere;
class THandField;
class THandMark;
class TShownChart;

class TChartAsk : public QObject {
    Q_OBJECT
public:
    explicit TChartAsk(TChartWindow& window);
    ~TChartAsk() override;

    // Where the hand-grid ranges are read; the built-in book by default.
    void setRangeSource(rb::RangeSource ranges);
    // Where the weights of single combinations are read, where a range
    // names them; none by default.
    void setComboSource(rb::ComboSource combos);

    // For an exact chart of a whole table: the answer for a hand (its share
    // and its margin over folding), empty while no such chart is shown.
    void setOtherPictureAnswer(std::function<QString(int hand)> answer) {
        otherAnswer_ = std::move(answer);
    }

    // Asks the shown chart about a typed hand: rings it and shows the
    // answer. Throws rb::HandTextError for a text that is no hand.
    void ask(const QString& handText);
    void clearMark();

    // The answer for the cell under a point of the picture area, as the
    // tooltip shows it; empty where there is no cell.
    QString answerAt(const QPoint& areaPoint);
    // The hand classes under a point of the picture area, -1 for none.
    int cellAt(const QPoint& areaPoint);

    void openHandField();
    void openEverywhere();

    // The book's chart on the screen; empty while an exact chart or nothing is.
    const QString& shownChart() const;
    THandMark* mark() const { return mark_; }
    THandField* handField() const { return field_; }
    THandEverywhere* everywhere() const;

    QMenu* mChart;
    QAction* mAskHand;
    QAction* mHandEverywhere;
    QAction* mClearMark;
    QAction* mAllActions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void pictureShown();
    const rb::ChartAnswers& answers();
    const rb::ChartCells& cells();
    std::vector<rb::HandAnswer> answersFor(const std::vector<int>& hands, int combo = -1);
    QStringList answerLinesFor(const std::vector<int>& hands, int combo = -1);
    void markAsked();
    void refreshAnswers();
    void askFromField(const QString& text);
    void showEverywhere(const QString& handText);
    void refreshEverywhere();
    void chooseSituation(int nodeId);
    bool showTooltip(const QPoint& areaPoint, const QPoint& globalPoint);
    void askClickedCell(const QPoint& areaPoint);
    int randomNumber() const;
    double typedDepth() const;

    TChartWindow& window_;
    // The picture area, watched also while the window is being destroyed.
    TChartImage& image_;
    const TShownChart& shown_;
    rb::RangeSource ranges_;
    rb::ComboSource combos_;
    std::unique_ptr<rb::ChartAnswers> answers_; // made at the first question
    std::unique_ptr<rb::ChartCells> cells_;     // of the shown picture, made at the first question
    QString askedText_;
    std::vector<int> asked_;
    int askedCombo_ = -1; // the typed combination, -1 when no cards were typed
    THandMark* mark_;
    THandField* field_;
    QPointer<THandEverywhere> everywhere_;
    std::function<QString(int hand)> otherAnswer_;
    bool otherPictureAnswers() const { return otherAnswer_ && !otherAnswer_(0).isEmpty(); }
};
