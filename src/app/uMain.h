#pragma once
// The main window of Range Book and the program-wide state beside it: the
// situation tree, the seat shortcuts, the push controls, the picture area
// with its note and random number, the language menu and the two options.

#include "core/Tables.h"
#include "core/WindowLayout.h"
#include "engine/uRangebookObject.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QFocusFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class TAnchoredArea;
class TChartAsk;
class TChartWindow;
class TChartImage;
class TDrillMode;
class TExactPushFoldMode;
class TFormStorage;
class THotkeys;
class TPlayerCharts;
class TRadioGroup;
class TShownChart;
struct TExactChartShown;
class TSituationTree;
class TSpotOnScreen;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // The client area below the menu bar at design; the window is never smaller.
    static constexpr QSize kDesignClientSize = rb::kDesignClientSize;
    static constexpr int kRandomNumberInterval = 60000; // ms

    // programFolder: the folder of the notes file (and of anything else the
    // program keeps beside itself); empty for the executable's own folder.
    explicit TFormMain(const QString& programFolder = QString());
    ~TFormMain() override;

    TFormMain(const TFormMain&) = delete;
    TFormMain& operator=(const TFormMain&) = delete;

    // The folder the engine was created for, with a delimiter at its end.
    const QString& ProgramFolder() const { return programFolder_; }
    TAnchoredArea* ClientArea() const { return clientArea_; }
    // Push and Call for the exact stack typed, and its menu.
    TExactPushFoldMode* exactPushFold() const { return exactPushFold_; }
    // Asks the shown chart about a hand: the Chart menu, the tooltips and the
    // mark on the picture.
    TChartAsk* chartAsk() const { return chartAsk_; }
    // The player's own ranges, their pictures and the "Chart" menu.
    TPlayerCharts* playerCharts() const { return playerCharts_; }
    // What the picture area shows, whatever drew it, for the chart commands.
    TShownChart* shownChart() const { return shownChart_; }
    // The seat and shortcut keys, and the spot on screen in words.
    THotkeys* hotkeys() const { return hotkeys_; }
    TSpotOnScreen* spotOnScreen() const { return spotOnScreen_; }
    // The drill over the window's controls (F6).
    TDrillMode* drillMode() const { return drillMode_; }
    // The window as the added commands see it.
    TChartWindow& chartWindow() const { return *chartWindow_; }

    // Controls and components, in creation order.
    QLabel* LabelRnd;
    QLabel* Label1;
    TSituationTree* TreeViewAction;
    QPlainTextEdit* MemoNote;
    QPushButton* ButtonExpand;
    QPushButton* ButtonColapse;
    QPushButton* ButtonCall;
    QPushButton* Button3bet;
    QPushButton* ButtonRFI;
    TRadioGroup* RadioGroupHero;
    TRadioGroup* RadioGroupVill;
    QPushButton* ButtonIsolate;
    QPushButton* ButtonCall3bet;
    QPushButton* Button4bet;
    QCheckBox* CheckBoxOnTop;
    QLineEdit* EditPush;
    QPushButton* ButtonPush;
    QPushButton* ButtonCallOnPush;
    TChartImage* cxImageChart;
    QCheckBox* CheckBoxResize;
    QTimer* TimerRnd;
    // The persisted window state in "storage.cfg"; it writes the file when
    // the window is destroyed.
    std::unique_ptr<TFormStorage> JvFormStorageMain;
    QMenuBar* MainMenu1;
    QMenu* mRangebook;
    QAction* mRussianLang;
    QAction* mEnglishLang;
    QAction* N1;
    QAction* mExit;
    // The program's own chart commands (the player's ranges, asking a hand).
    QMenu* mChart;

    void ShowCurrentChart();
    void ShowRandomNumber();
    void UpdateShortcuts();
    void SelectNodeById(int Id);
    void ShowPushChart();
    void ShowCallOnPushChart();

    // Event handlers. Each runs guarded: an error raised inside ends it and
    // shows the error box.
    void FormCreate();
    void FormShow();
    void FormClose();
    void TimerRndTimer();
    void mRussianLangClick();
    void mEnglishLangClick();
    void mExitClick();
    void TreeViewActionChanging(QTreeWidgetItem* Node);
    void ButtonExpandClick();
    void ButtonColapseClick();
    void ButtonRFIClick();
    void ButtonIsolateClick();
    void ButtonCallClick();
    void Button3betClick();
    void ButtonCall3betClick();
    void Button4betClick();
    void RadioGroupHeroClick();
    void RadioGroupVillClick();
    void ButtonPushClick();
    void ButtonCallOnPushClick();
    void CheckBoxOnTopClick();
    void CheckBoxResizeClick();

signals:
    // The two moments the window's persisted state is tied to.
    // At the first show, before FormShow and before the window appears:
    void firstShow();
    // When the window is asked whether it may close (it always may), before
    // FormClose releases the engine:
    void closeQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createFormStorage();
    void createPushControls();
    void createShortcutButtons();
    void createMenu();
    void createChartCommands();
    void createKeysAndSpot();
    void nameComponents();
    void setTabOrderOfControls();
    void connectHandlers();
    void connectExactCharts();
    void keepControlsInStorage();
    template <class Sender, class Signal>
    void onEvent(Sender* sender, Signal signal, void (TFormMain::*handler)());

    void setStayOnTop(bool onTop);
    bool wantsExactChart() const;
    void askExactChart(bool push);
    void showExactChart(const QImage& picture, const QString& caption,
                        const TExactChartShown& chart);
    void showNote(const QString& note);
    void chooseLanguage(const QString& language, const QString& text, const QString& caption);
    void showChartAndNote();
    void releaseEngine();

    QString programFolder_;
    TAnchoredArea* clientArea_;
    QFocusFrame* chartFocusFrame_;
    TShownChart* shownChart_ = nullptr;
    TExactPushFoldMode* exactPushFold_ = nullptr;
    TChartAsk* chartAsk_;
    TPlayerCharts* playerCharts_ = nullptr;
    THotkeys* hotkeys_ = nullptr;
    TSpotOnScreen* spotOnScreen_ = nullptr;
    TDrillMode* drillMode_ = nullptr;
    TChartWindow* chartWindow_ = nullptr;
    bool shown_ = false;
};

// Program-wide state, one copy each.
extern TFormMain* FormMain;
// The one chart engine: created by FormCreate, released by FormClose.
extern rb::TPockerObject* PockerObject;
// The node ids the six shortcut buttons select; -1 = none.
extern int TargetRFI;
extern int TargetIsolate;
extern int TargetCall;
extern int Target3bet;
extern int TargetCall3bet;
extern int Target4bet;

// The window as its added commands see it (uMainChartWindow.cpp).
TChartWindow* newChartWindow(TFormMain& form);
// The window's button for a shortcut.
QPushButton* shortcutButton(const TFormMain& form, rb::Shortcut shortcut);
