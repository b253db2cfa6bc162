#pragma once
// The player's own charts in the main window: the range folder beside the
// program, the pictures drawn from it in place of the compiled-in ones, the
// "Chart" menu (edit, copy and paste ranges, export the built-in ranges),
// Ctrl+C and Ctrl+V on the picture area, and the notice of range files
// that cannot be used. The folder is read off the window's thread: the
// window shows the charts it has until a reading is complete.

#include "app/DecisionEditor.h"
#include "app/RangeEditor.h"
#include "app/RangeProblemsNotice.h"
#include "charts/PlayerRanges.h"
#include "engine/PictureTarget.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QAction;
class QMenu;
class TChartWindow;

class TPlayerCharts : public QObject {
    Q_OBJECT
public:
    // Reads the range folder in the window's program folder and adds the
    // "Chart" menu after the window's own menu.
    explicit TPlayerCharts(TChartWindow& window);
    ~TPlayerCharts() override;

    rb::PlayerRanges& ranges() { return ranges_; }

    // Puts a chart into the picture area: the picture drawn from the
    // player's range when a range file replaces the chart, else the
    // compiled-in one (LoadPngFromRes, with its errors). An empty name does
    // nothing.
    void loadChart(rb::IPictureTarget& img, const QString& chart);
    // The last chart put into the picture area; empty before the first.
    const QString& shownChart() const { return shownChart_; }

    QMenu* mChart;
    QAction* mEditChart;
    QAction* mEditDecision;
    QAction* mCopyRange;
    QAction* mPasteRange;
    QAction* mExportRanges;
    QAction* mOpenRangeFolder;
    QAction* mRangeProblems;

    void mEditChartClick();
    void mEditDecisionClick();
    void mCopyRangeClick();
    void mPasteRangeClick();
    void mExportRangesClick();
    void mOpenRangeFolderClick();
    void mRangeProblemsClick();

    // The editor while it is open.
    TRangeEditor* editor() const { return editor_; }
    // The editor of the shown chart's decision, while it is open.
    TDecisionEditor* decisionEditor() const { return decisionEditor_; }
    // The notice of range files that cannot be used, while it is open. It
    // shows the current problems, closes when they are gone, and opens
    // again for a problem that is new or comes back.
    TRangeProblemsNotice* problemsBox() const { return notice_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void onCommand(QAction* action, void (TPlayerCharts::*handler)());
    TRangeEditor* openEditor();
    // The situation the shown chart is drawn for; 0 for none.
    int shownSituation() const;
    void updateCommands();
    void tellProblems();
    void updateNotice();
    void placeNotice();
    bool hasProblems() const;
    void readingDone();
    void chartSaved(const QString& chart);

    TChartWindow& window_;
    rb::PlayerRanges ranges_;
    QString shownChart_;
    QSet<QString> undrawable_;
    QStringList drawProblems_;   // charts that could not be drawn, since the last reading
    bool noticeWaiting_ = false; // told before the window was on the screen
    bool readOnce_ = false;
    qint64 loadedPicture_ = 0; // the cache key of the last picture loadChart showed
    QPointer<TRangeEditor> editor_;
    QPointer<TDecisionEditor> decisionEditor_;
    QPointer<TRangeProblemsNotice> notice_;
};
