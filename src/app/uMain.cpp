#include "app/uMain.h"

#include "app/ChartImage.h"
#include "app/ChartWindow.h"
#include "app/ErrorDisplay.h"
#include "app/ExactPushFoldMode.h"
#include "app/PlayerCharts.h"
#include "app/RadioGroup.h"
#include "app/ShownChart.h"
#include "app/SituationTree.h"
#include "app/uFormStorage.h"
#include "core/Tables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

TFormMain* FormMain = nullptr;
rb::TPockerObject* PockerObject = nullptr;
int TargetRFI = -1;
int TargetIsolate = -1;
int TargetCall = -1;
int Target3bet = -1;
int TargetCall3bet = -1;
int Target4bet = -1;

template <class Sender, class Signal>
void TFormMain::onEvent(Sender* sender, Signal signal, void (TFormMain::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { rbapp::runGuarded([&] { (this->*handler)(); }); });
}

void TFormMain::connectHandlers() {
    onEvent(TimerRnd, &QTimer::timeout, &TFormMain::TimerRndTimer);
    onEvent(mRussianLang, &QAction::triggered, &TFormMain::mRussianLangClick);
    onEvent(mEnglishLang, &QAction::triggered, &TFormMain::mEnglishLangClick);
    onEvent(mExit, &QAction::triggered, &TFormMain::mExitClick);
    connect(TreeViewAction, &TSituationTree::selectionMoved, this, [this](QTreeWidgetItem* node) {
        rbapp::runGuarded([&] { TreeViewActionChanging(node); });
    });
    onEvent(ButtonExpand, &QPushButton::clicked, &TFormMain::ButtonExpandClick);
    onEvent(ButtonColapse, &QPushButton::clicked, &TFormMain::ButtonColapseClick);
    onEvent(ButtonRFI, &QPushButton::clicked, &TFormMain::ButtonRFIClick);
    onEvent(ButtonIsolate, &QPushButton::clicked, &TFormMain::ButtonIsolateClick);
    onEvent(ButtonCall, &QPushButton::clicked, &TFormMain::ButtonCallClick);
    onEvent(Button3bet, &QPushButton::clicked, &TFormMain::Button3betClick);
    onEvent(ButtonCall3bet, &QPushButton::clicked, &TFormMain::ButtonCall3betClick);
    onEvent(Button4bet, &QPushButton::clicked, &TFormMain::Button4betClick);
    onEvent(RadioGroupHero, &TRadioGroup::clicked, &TFormMain::RadioGroupHeroClick);
    onEvent(RadioGroupVill, &TRadioGroup::clicked, &TFormMain::RadioGroupVillClick);
    onEvent(ButtonPush, &QPushButton::clicked, &TFormMain::ButtonPushClick);
    onEvent(ButtonCallOnPush, &QPushButton::clicked, &TFormMain::ButtonCallOnPushClick);
    // A check box set by the program runs its handler like a click does, and
    // only when its state changes.
    onEvent(CheckBoxOnTop, &QCheckBox::toggled, &TFormMain::CheckBoxOnTopClick);
    onEvent(CheckBoxResize, &QCheckBox::toggled, &TFormMain::CheckBoxResizeClick);
}

// The exact charts come when they are solved, and show like any chart.
void TFormMain::connectExactCharts() {
    connect(exactPushFold_, &TExactPushFoldMode::chartReady, this,
            [this](const QImage& picture, const QString& caption, const TExactChartShown& chart) {
                rbapp::runGuarded([&] { showExactChart(picture, caption, chart); });
            });
    connect(exactPushFold_, &TExactPushFoldMode::failed, this, &rbapp::showErrorBox);
    connect(exactPushFold_, &TExactPushFoldMode::notice, this,
            [this](const QString& text) { rbapp::runGuarded([&] { showNote(text); }); });
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxImageChart && event->type() == QEvent::FocusIn)
        chartFocusFrame_->setWidget(cxImageChart);
    else if (watched == cxImageChart && event->type() == QEvent::FocusOut)
        chartFocusFrame_->setWidget(nullptr);
    return QMainWindow::eventFilter(watched, event);
}

// ---- Start-up and shutdown ----

void TFormMain::FormCreate() {
    PockerObject =
        programFolder_.isEmpty() ? new rb::TPockerObject() : new rb::TPockerObject(programFolder_);
    programFolder_ = PockerObject->AppPath();
    // The window state is restored later; until then the window floats as the
    // check box shows.
    setStayOnTop(CheckBoxOnTop->isChecked());
    // The timer already runs with these values since the window was built;
    // setting them again does not restart its count.
    TimerRnd->setInterval(kRandomNumberInterval);
    if (!TimerRnd->isActive())
        TimerRnd->start();
    TargetRFI = TargetIsolate = TargetCall = Target3bet = TargetCall3bet = Target4bet = -1;
    // Qt paints every widget double-buffered already.
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window coming back from the taskbar is shown by the system, not by
    // the program: nothing of the program's runs then.
    if (event->spontaneous())
        return;
    if (!shown_) {
        shown_ = true;
        emit firstShow();
    }
    rbapp::runGuarded([this] { FormShow(); });
}

void TFormMain::FormShow() {
    TreeViewAction->collapseGroups();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    emit closeQuery();
    rbapp::runGuarded([this] { FormClose(); });
    event->accept();
}

void TFormMain::FormClose() {
    // Without an engine a tick would have nothing to draw from.
    TimerRnd->stop();
    releaseEngine();
}

void TFormMain::releaseEngine() {
    delete std::exchange(PockerObject, nullptr);
}

void TFormMain::mExitClick() {
    close();
}

// ---- Random number, chart and note ----

void TFormMain::ShowRandomNumber() {
    const int number = PockerObject->RndNum(); // each call draws anew
    LabelRnd->setText(QString::number(number));
    shownChart_->setRandomNumber(number);
    emit chartWindow_->randomNumberShown(number);
}

void TFormMain::TimerRndTimer() {
    ShowRandomNumber();
}

void TFormMain::showChartAndNote() {
    playerCharts_->loadChart(*cxImageChart, PockerObject->pFileName());
    shownChart_->showBookChart(PockerObject->pFileName());
    showNote(PockerObject->pComment());
}

void TFormMain::showNote(const QString& note) {
    MemoNote->clear();
    MemoNote->appendPlainText(note);
    // Appending leaves a long note scrolled to its end; it is read from its
    // first line.
    MemoNote->moveCursor(QTextCursor::Start);
    MemoNote->ensureCursorVisible();
}

void TFormMain::ShowCurrentChart() {
    ShowRandomNumber();
    if (PockerObject->pFileName().isEmpty())
        return;
    showChartAndNote();
}

// ---- Situation tree ----

void TFormMain::TreeViewActionChanging(QTreeWidgetItem* Node) {
    exactPushFold_->forgetPending();
    ShowRandomNumber();
    PockerObject->SelectNode(rb::TNodeView{Node->text(0), TSituationTree::nodeId(Node)});
    // A node without a chart loads nothing and leaves the picture, but its
    // empty note still replaces the old one.
    showChartAndNote();
}

void TFormMain::ButtonExpandClick() {
    TreeViewAction->expandAll();
}

void TFormMain::ButtonColapseClick() {
    TreeViewAction->collapseGroups();
}

// ---- Seat shortcuts ----

void TFormMain::UpdateShortcuts() {
    TargetRFI = TargetIsolate = TargetCall = Target3bet = TargetCall3bet = Target4bet = -1;
    const int hero = RadioGroupHero->ItemIndex();
    const int villain = RadioGroupVill->ItemIndex();
    TargetRFI = rb::shortcutTarget(rb::Shortcut::RFI, hero, villain);
    TargetIsolate = rb::shortcutTarget(rb::Shortcut::Isolate, hero, villain);
    TargetCall = rb::shortcutTarget(rb::Shortcut::Call, hero, villain);
    Target3bet = rb::shortcutTarget(rb::Shortcut::ThreeBet, hero, villain);
    TargetCall3bet = rb::shortcutTarget(rb::Shortcut::Call3bet, hero, villain);
    Target4bet = rb::shortcutTarget(rb::Shortcut::FourBet, hero, villain);
}

void TFormMain::SelectNodeById(int Id) {
    // Every node is compared; ids are unique, so at most one is selected.
    const int count = TreeViewAction->nodeCount();
    for (int index = 0; index < count; ++index) {
        QTreeWidgetItem* node = TreeViewAction->nodeAt(index);
        if (TSituationTree::nodeId(node) == Id)
            TreeViewAction->selectNode(node);
    }
}

void TFormMain::RadioGroupHeroClick() {
    UpdateShortcuts();
}

void TFormMain::RadioGroupVillClick() {
    UpdateShortcuts();
}

void TFormMain::ButtonRFIClick() {
    SelectNodeById(TargetRFI);
}

void TFormMain::ButtonIsolateClick() {
    SelectNodeById(TargetIsolate);
}

void TFormMain::ButtonCallClick() {
    SelectNodeById(TargetCall);
}

void TFormMain::Button3betClick() {
    SelectNodeById(Target3bet);
}

void TFormMain::ButtonCall3betClick() {
    SelectNodeById(TargetCall3bet);
}

void TFormMain::Button4betClick() {
    SelectNodeById(Target4bet);
}

// ---- Push controls ----

void TFormMain::ShowPushChart() {
    if (wantsExactChart())
        return askExactChart(true);
    exactPushFold_->forgetPending();
    PockerObject->Push(EditPush->text());
    ShowCurrentChart();
}

void TFormMain::ShowCallOnPushChart() {
    if (wantsExactChart())
        return askExactChart(false);
    exactPushFold_->forgetPending();
    PockerObject->CallOnPush(EditPush->text());
    ShowCurrentChart();
}

// ---- Exact push/fold ----

bool TFormMain::wantsExactChart() const {
    return exactPushFold_->isOn() || QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

void TFormMain::askExactChart(bool push) {
    // A stack that does not read ends here, before anything on screen changes.
    exactPushFold_->ask(EditPush->text(),
                        push ? rb::poker::PushFoldSide::SmallBlindShove
                             : rb::poker::PushFoldSide::BigBlindCall,
                        RadioGroupHero->ItemIndex(), RadioGroupVill->ItemIndex());
    ShowRandomNumber();
}

void TFormMain::showExactChart(const QImage& picture, const QString& caption,
                               const TExactChartShown& chart) {
    cxImageChart->setPicture(picture);
    shownChart_->showExactChart(chart);
    showNote(caption);
}

void TFormMain::ButtonPushClick() {
    ShowPushChart();
}

void TFormMain::ButtonCallOnPushClick() {
    ShowCallOnPushChart();
}

// ---- Language menu ----

void TFormMain::chooseLanguage(const QString& language, const QString& text,
                               const QString& caption) {
    PockerObject->SaveToIniFile(rb::TPockerObject::kLangSection, rb::TPockerObject::kLangKey,
                                language);
    rbapp::showMessageBox(QApplication::activeWindow(),
                          {rbapp::BoxIcon::Information, caption, text, true});
}

void TFormMain::mRussianLangClick() {
    chooseLanguage(rb::TPockerObject::kRussianLang, QStringLiteral("Перезапустите программу."),
                   QStringLiteral("Внимание"));
}

void TFormMain::mEnglishLangClick() {
    chooseLanguage(rb::TPockerObject::kEnglishLang, QStringLiteral("Restart Range Book."),
                   QStringLiteral("Attention"));
}

// ---- Window options ----

void TFormMain::setStayOnTop(bool onTop) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags == windowFlags())
        return;
    if (QWindow* window = windowHandle()) {
        // QWidget::setWindowFlags would hide the window and build it anew:
        // telling the native window directly keeps its place, size and
        // activation, and nothing on screen moves or flickers.
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void TFormMain::CheckBoxOnTopClick() {
    setStayOnTop(CheckBoxOnTop->isChecked());
}

void TFormMain::CheckBoxResizeClick() {
    cxImageChart->setStretch(CheckBoxResize->isChecked());
}
