#pragma once
// The drill on the screen: the spot in words, the seats, the dealt hand and
// the random number; the answers as buttons and keys; after each answer the
// verdict, the spot's chart with the hand ringed and why the number picks
// what it picks; the run's score and the player's weak spots. Everything
// goes by key (no mouse needed):
//   R / 3 / 4 / C / L / A / F / K   the spot's actions (raise, 3-bet, 4-bet,
//                                   call, limp, all in, fold, check)
//   Space, Enter                    the next hand, once answered
//   G  the group of spots;  W  the weak spots;  Esc  leave the drill
//   S  the stacks the exact push/fold spots are dealt from ("5-15"),
//      Enter to take them, Esc to keep the old ones
// It reads the charts and notes only; it changes neither. An exact spot is
// asked once its chart is solved (off the window's thread); the next one is
// solved while the player answers this one.

#include "app/ExactPushFoldMode.h"
#include "charts/HandQuery.h"
#include "drill/DrillDeal.h"
#include "drill/DrillScores.h"
#include "engine/PictureTarget.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TChartImage;
class TDrillExactCharts;
class THandMark;

// What the drill reads from the program, set by whoever shows it.
struct TDrillSources {
    rb::RangeSource ranges; // the player's range where it replaces a chart
    std::function<void(rb::IPictureTarget&, const QString& chart)> loadPicture;
    std::function<QString(int nodeId)> noteOf; // the chart's note, in the notes' language
    QString scoreFile;                         // "drill-scores.csv" beside "storage.cfg"
    // The table the exact push/fold spots are solved at, as the Push/Fold
    // menu sets it; heads-up without ante when not given.
    std::function<rb::drill::ExactTable()> exactTable;
    // The language of the exact charts' captions and pictures: the notes'.
    std::function<NoteLanguage()> noteLanguage;
};

class TDrillView : public QWidget {
    Q_OBJECT
public:
    struct RunScore {
        int answers = 0;
        int right = 0;
        int rightActionWrongNumber = 0;
        int wrong = 0;
        int streak = 0;
        double seconds = 0.0; // all answers' time together
    };

    explicit TDrillView(TDrillSources sources, QWidget* parent = nullptr);
    ~TDrillView() override;

    // Opens the score file (telling the player of a damaged one) and deals
    // the first hand from the group chosen.
    void start();
    void setRanges(rb::RangeSource ranges);
    // Drills these spots only (the weak spots chosen), or a group.
    void drillSpots(std::vector<const rb::drill::Spot*> spots,
                    std::vector<rb::drill::ExactTarget> exact = {});
    void drillGroup(rb::drill::Group group);
    // The stacks the exact push/fold group deals from, drilled from now.
    void setStackRange(rb::drill::StackRange range);
    // The same range in the field, for the exact group whenever it is
    // drilled, without drilling it now.
    void showStackRange(rb::drill::StackRange range);
    rb::drill::StackRange stackRange() const { return stackRange_; }

    // The next hand; Space and Enter once answered. An exact spot not
    // solved yet is waited for (isWaiting), unless another stack of its
    // range is solved already.
    void deal();
    // Answers by an action's key; false when the key answers nothing now.
    bool answer(QChar key);
    bool isAnswered() const { return answered_; }
    bool isWaiting() const { return waiting_; }
    // Nothing of the exact charts asked is still to come.
    bool exactChartsIdle() const;
    const rb::drill::Question& question() const { return question_; }
    const RunScore& runScore() const { return score_; }
    const rb::drill::ScoreFile* scoreFile() const { return scores_.get(); }
    // Waits until every answer given is in the score file (or failed to go there).
    void waitForScoreFile();
    void showWeakSpots();

    // For the tests and the window: the parts a player reads.
    QLabel* spotLabel() const { return spot_; }
    QLabel* handLabel() const { return hand_; }
    QLabel* numberLabel() const { return number_; }
    QLabel* verdictLabel() const { return verdict_; }
    QLabel* scoreLabel() const { return scoreLine_; }
    QLabel* noticeLabel() const { return notice_; }
    QLineEdit* stacksField() const { return stacks_; }
    QLabel* tableLabel() const { return table_; }
    TChartImage* chartImage() const { return chart_; }
    THandMark* handMark() const { return mark_; }
    const std::vector<QPushButton*>& answerButtons() const { return buttons_; }

signals:
    void leaveRequested();
    // Each answer, once judged and shown.
    void answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    QWidget* buildStacksRow();
    void addKeys();
    void onEnter();
    void onEscape();
    void takeStacks();
    // No answer shown yet: the verdict line says `verdict`, the chart and
    // the explanation are gone.
    void clearAnswer(const QString& verdict);
    rb::drill::ExactTable exactTable() const;
    void followTheMenu();
    std::optional<rb::drill::Question> exactQuestion(const rb::drill::Draw& draw, int stack);
    void ask(const rb::drill::Question& question);
    void prepareNext();
    void waitFor(const rb::drill::Draw& draw);
    void showQuestion();
    void showAnswer(const rb::drill::Answer& given, rb::drill::Verdict verdict);
    void showChart(const QString& chart, const QStringList& lines);
    void updateButtons();
    void updateScore();
    void tell(const QString& message);
    void keep(rb::drill::ScoreRow row);
    QString explanation() const;
    const rb::drill::Answer* answerOfKey(QChar key) const;

    TDrillSources sources_;
    rb::drill::Dealer dealer_;
    TDrillExactCharts* exact_;
    // The next question, drawn when this one is asked so that an exact
    // spot's chart is solved while the player answers.
    std::optional<rb::drill::Draw> next_;
    bool waiting_ = false;
    rb::drill::StackRange stackRange_ = rb::drill::kDefaultStackRange;
    // The exact group follows the Push/Fold menu's table from hand to hand.
    bool exactGroup_ = false;
    std::unique_ptr<rb::drill::ScoreFile> scores_;
    rb::drill::Question question_;
    std::vector<rb::drill::Answer> answers_;
    bool answered_ = false;
    RunScore score_;
    QElapsedTimer clock_;
    // Writes the score file off the window's thread, one write at a time in
    // the answers' order, so that the disk's sync never holds up the next
    // hand.
    QThreadPool writer_;

    QComboBox* group_;
    QPushButton* weak_;
    QPushButton* leave_;
    QLabel* spot_;
    QLabel* seats_;
    QLabel* hand_;
    QLabel* number_;
    QLabel* numberCaption_;
    QWidget* buttonRow_;
    std::vector<QPushButton*> buttons_;
    QLabel* verdict_;
    QLabel* explain_;
    QLabel* scoreLine_;
    QLabel* notice_;
    QWidget* stacksRow_;
    QLineEdit* stacks_;
    QLabel* table_;
    TChartImage* chart_;
    THandMark* mark_;
};
