// The main window as players know it: every control at its place in the
// 634 x 361 client area with its anchors, fonts, names and tab order, the
// menu and the timer. Players find the controls where they always were, so
// nothing here moves for a feature added later.

#include "app/uMain.h"

#include "app/AcceleratorLetters.h"
#include "app/AnchoredArea.h"
#include "app/ChartAsk.h"
#include "app/ChartImage.h"
#include "app/ChartWindow.h"
#include "app/DrillMode.h"
#include "app/ExactPushFoldMode.h"
#include "app/FreshExactChart.h"
#include "app/Hotkeys.h"
#include "app/PlayerCharts.h"
#include "app/RadioGroup.h"
#include "app/ShownChart.h"
#include "app/SituationTree.h"
#include "app/SpotOnScreen.h"
#include "app/uFormStorage.h"
#include "core/FormState.h"
#include "core/Tables.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusFrame>
#include <QFontDatabase>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The window's typeface where the system has it, else DejaVu Sans
// Condensed, which is about as wide. Heights are the characters' pixel
// heights.
QFont windowFont(int pixelHeight, bool bold = false) {
    static const bool hasTahoma = QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
    QFont font;
    if (hasTahoma) {
        font.setFamily(QStringLiteral("Tahoma"));
    } else {
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
        font.setStretch(QFont::SemiCondensed);
    }
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// A sizeable frame with the system menu, minimise and close, and no maximise.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The sizes a title bar and a taskbar ask for; larger ones are for the
// desktop's menus and are installed beside the menu entry.
QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        // Named as PNG, the picture is read without asking the image
        // plugins first, which would load them all at start-up.
        QImageReader reader(QStringLiteral(":/rangebook/icon-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// A new window shows the settings of a window state that nothing has
// changed yet, so that a first start and a deleted storage.cfg look alike.
const rb::FormState& designState() {
    static const rb::FormState design;
    return design;
}

QStringList seatItems() {
    QStringList items;
    for (const char* seat : rb::kSeatNames)
        items << QString::fromLatin1(seat);
    return items;
}

bool isDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Typing puts digits into the field and nothing else (a decimal point or
// comma too while decimals are allowed), whatever the field already holds;
// text that arrives another way (pasted, dropped, restored from the window
// state) goes in as it is, and Push judges it.
class TDigitsOnlyTyping : public QObject {
public:
    TDigitsOnlyTyping(std::function<bool()> decimalsAllowed, QObject* parent)
        : QObject(parent), decimalsAllowed_(std::move(decimalsAllowed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool typesText = !key->text().isEmpty() && key->text().front().isPrint() &&
                                   !key->matches(QKeySequence::Paste);
            if (typesText && !isDigits(key->text()) && !isDecimalSeparator(key->text()))
                return true;
        } else if (event->type() == QEvent::InputMethod) {
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (!isDigits(input->commitString()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isDecimalSeparator(const QString& text) const {
        return (text == u"." || text == u",") && decimalsAllowed_();
    }

    std::function<bool()> decimalsAllowed_;
};

QPushButton* newButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

TFormMain::TFormMain(const QString& programFolder)
    : QMainWindow(nullptr, kWindowFlags), clientArea_(new TAnchoredArea(kDesignClientSize, this)) {
    FormMain = this;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Range Book"));
    setWindowIcon(programIcon());
    setFont(windowFont(11));
    setCentralWidget(clientArea_);
    createControls();
    createMenu();
    nameComponents();
    resize(kDesignClientSize + QSize(0, MainMenu1->sizeHint().height()));
    setTabOrderOfControls();
    TreeViewAction->setFocus();
    programFolder_ = programFolder;
    createFormStorage();
    FormCreate();
    connectHandlers();
    // After the window's own handlers, so that a command following a control
    // learns of a click once the window has acted on it.
    chartWindow_ = newChartWindow(*this);
    createChartCommands();
    createKeysAndSpot();
}

TFormMain::~TFormMain() {
    releaseEngine();
    if (FormMain == this)
        FormMain = nullptr;
}

void TFormMain::createFormStorage() {
    // Read now, applied at the first show before FormShow, saved into memory
    // at the close query, written to disk when the window is destroyed.
    JvFormStorageMain = std::make_unique<TFormStorage>(*this, programFolder_);
    keepControlsInStorage();
    connect(this, &TFormMain::firstShow, this, [this] { JvFormStorageMain->Restore(); });
    connect(this, &TFormMain::closeQuery, this, [this] { JvFormStorageMain->Save(); });
}

// On Top, the stack depth, the picture area's settings and Resize. A check
// box set to a new state runs its click handler, so the stored choice takes
// effect as if the player had clicked.
void TFormMain::keepControlsInStorage() {
    const auto restore = [this](const rb::RestoredFormState& stored) {
        if (stored.onTop)
            CheckBoxOnTop->setChecked(*stored.onTop);
        if (stored.pushText)
            EditPush->setText(*stored.pushText);
        rb::FitSettings settings = cxImageChart->Properties();
        settings.Center = stored.center.value_or(settings.Center);
        settings.Proportional = stored.proportional.value_or(settings.Proportional);
        settings.Stretch = stored.stretch.value_or(settings.Stretch);
        cxImageChart->setProperties(settings);
        if (stored.resize)
            CheckBoxResize->setChecked(*stored.resize);
    };
    const auto save = [this](rb::FormState& state) {
        state.onTop = CheckBoxOnTop->isChecked();
        state.pushText = EditPush->text();
        state.chartSettings = cxImageChart->Properties();
        state.resize = CheckBoxResize->isChecked();
    };
    JvFormStorageMain->addPart({restore, save});
}

void TFormMain::createControls() {
    TAnchoredArea* area = clientArea_;

    LabelRnd = new QLabel(QStringLiteral("99"), area);
    LabelRnd->setFont(windowFont(21, true));
    LabelRnd->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area->place(LabelRnd, rb::controlPlace("LabelRnd"));

    Label1 = new QLabel(QStringLiteral("bb"), area);
    Label1->setFont(windowFont(11, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->place(Label1, rb::controlPlace("Label1"));

    TreeViewAction = new TSituationTree(area);
    TreeViewAction->setIndentation(19);
    TreeViewAction->loadNodes(rb::treeNodes());
    area->place(TreeViewAction, rb::controlPlace("TreeViewAction"));

    MemoNote = new QPlainTextEdit(area);
    MemoNote->setFont(windowFont(9));
    MemoNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoNote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoNote->setTabChangesFocus(true);
    area->place(MemoNote, rb::controlPlace("MemoNote"));

    ButtonExpand = newButton(QStringLiteral("Expand"), area);
    area->place(ButtonExpand, rb::controlPlace("ButtonExpand"));
    ButtonColapse = newButton(QStringLiteral("Colapse"), area);
    area->place(ButtonColapse, rb::controlPlace("ButtonColapse"));

    createShortcutButtons();
    createPushControls();

    cxImageChart = new TChartImage(area);
    // A stop of the keyboard's round like the other controls, framed while
    // it holds the focus.
    cxImageChart->setFocusPolicy(Qt::StrongFocus);
    cxImageChart->installEventFilter(this);
    chartFocusFrame_ = new QFocusFrame(area);
    QPalette framePalette = chartFocusFrame_->palette();
    framePalette.setBrush(QPalette::WindowText, framePalette.highlight());
    chartFocusFrame_->setPalette(framePalette);
    chartFocusFrame_->hide();
    area->place(cxImageChart, rb::controlPlace("cxImageChart"));

    CheckBoxResize = new QCheckBox(QStringLiteral("Resize"), area);
    CheckBoxResize->setChecked(designState().resize);
    area->place(CheckBoxResize, rb::controlPlace("CheckBoxResize"));

    TimerRnd = new QTimer(this);
    TimerRnd->setInterval(kRandomNumberInterval);
    TimerRnd->start();
}

void TFormMain::createShortcutButtons() {
    TAnchoredArea* area = clientArea_;
    ButtonCall = newButton(QStringLiteral("Call"), area);
    area->place(ButtonCall, rb::controlPlace("ButtonCall"));
    Button3bet = newButton(QStringLiteral("3 bet"), area);
    area->place(Button3bet, rb::controlPlace("Button3bet"));
    ButtonRFI = newButton(QStringLiteral("RFI"), area);
    area->place(ButtonRFI, rb::controlPlace("ButtonRFI"));

    RadioGroupHero = new TRadioGroup(QStringLiteral("HERO"), seatItems(), area);
    area->place(RadioGroupHero, rb::controlPlace("RadioGroupHero"));
    RadioGroupVill = new TRadioGroup(QStringLiteral("Villian"), seatItems(), area);
    area->place(RadioGroupVill, rb::controlPlace("RadioGroupVill"));

    ButtonIsolate = newButton(QStringLiteral("Isolate"), area);
    area->place(ButtonIsolate, rb::controlPlace("ButtonIsolate"));
    ButtonCall3bet = newButton(QStringLiteral("Call 3bet"), area);
    area->place(ButtonCall3bet, rb::controlPlace("ButtonCall3bet"));
    Button4bet = newButton(QStringLiteral("4 bet"), area);
    area->place(Button4bet, rb::controlPlace("Button4bet"));
}

void TFormMain::createPushControls() {
    TAnchoredArea* area = clientArea_;
    CheckBoxOnTop = new QCheckBox(QStringLiteral("On Top"), area);
    CheckBoxOnTop->setChecked(designState().onTop);
    area->place(CheckBoxOnTop, rb::controlPlace("CheckBoxOnTop"));

    EditPush = new QLineEdit(designState().pushText, area);
    EditPush->setFont(windowFont(13, true));
    EditPush->setAlignment(Qt::AlignCenter);
    EditPush->installEventFilter(new TDigitsOnlyTyping(
        [this] { return exactPushFold_ && exactPushFold_->isOn(); }, EditPush));
    area->place(EditPush, rb::controlPlace("EditPush"));

    ButtonPush = newButton(QStringLiteral("Push"), area);
    area->place(ButtonPush, rb::controlPlace("ButtonPush"));
    ButtonCallOnPush = newButton(QStringLiteral("Call"), area);
    area->place(ButtonCallOnPush, rb::controlPlace("ButtonCallOnPush"));
}

void TFormMain::createMenu() {
    MainMenu1 = new QMenuBar(this);
    setMenuBar(MainMenu1);
    mRangebook = MainMenu1->addMenu(QStringLiteral("Rangebook"));
    // Both captions begin with the Cyrillic capital letter Es.
    mRussianLang = mRangebook->addAction(QStringLiteral(u"\u0421omments in Russian"));
    mEnglishLang = mRangebook->addAction(QStringLiteral(u"\u0421omments in English"));
    N1 = mRangebook->addSeparator();
    mExit = mRangebook->addAction(QStringLiteral("Exit"));
    // The added commands follow the Rangebook menu, whose entries players
    // know by place.
    mChart = MainMenu1->addMenu(QStringLiteral("Chart"));
    mChart->setObjectName(QStringLiteral("mChart"));
    // F10 opens the menu from the keyboard, as on Windows.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { MainMenu1->setActiveAction(mRangebook->menuAction()); });
}

// The player's own ranges, asking a chart about a hand (answered from the
// player's ranges where they replace a chart) and the exact push/fold mode.
void TFormMain::createChartCommands() {
    shownChart_ = new TShownChart(this);
    shownChart_->setPictureTarget(cxImageChart, [this](const QString& chart) {
        playerCharts_->loadChart(*cxImageChart, chart);
    });
    playerCharts_ = new TPlayerCharts(*chartWindow_);
    mChart->addSeparator();
    chartAsk_ = new TChartAsk(*chartWindow_);
    rb::PlayerRanges& ranges = playerCharts_->ranges();
    const auto readRanges = [this, &ranges] {
        shownChart_->setRangeSource(ranges.effectiveRangeLookup());
        chartAsk_->setRangeSource(ranges.effectiveRangeLookup());
        chartAsk_->setComboSource(ranges.comboLookup());
    };
    readRanges();
    connect(&ranges, &rb::PlayerRanges::reloaded, this, readRanges);
    exactPushFold_ = new TExactPushFoldMode(*MainMenu1, this);
    chartWindow_->keepInStorage(exactPushFold_->storedPart());
    connectExactCharts();
    // What the window draws speaks the language of the compiled-in pictures.
    const rb::PictureLanguage pictures = PockerObject->pictureLanguage();
    shownChart_->setPictureLanguage(pictures);
    ranges.setPictureLanguage(pictures);
    exactPushFold_->setPictureLanguage(pictures);
    exactPushFold_->setCaptionLanguage(pictures);
    chartAsk_->setOtherPictureAnswer([this](int hand) { return exactPushFold_->marginText(hand); });
    drillMode_ = new TDrillMode(*chartWindow_, playerCharts_->ranges(), *exactPushFold_);
}

// After the window's own handlers, so that the keys and the spot's words
// follow what a click has just done; after every menu, so that each entry
// gets its accelerator letter.
void TFormMain::createKeysAndSpot() {
    hotkeys_ = new THotkeys(*chartWindow_);
    // The drill answers by letters and digits: while it is on they are its.
    connect(drillMode_->command(), &QAction::toggled, hotkeys_,
            [this](bool drilling) { hotkeys_->setActive(!drilling); });
    spotOnScreen_ = new TSpotOnScreen(*chartWindow_, *exactPushFold_);
    keepExactChartFresh(*chartWindow_, *exactPushFold_);
    giveAcceleratorLetters(*MainMenu1);
    giveDialogButtonsAcceleratorLetters(*this);
}

void TFormMain::nameComponents() {
    // Every control and component carries its name in the code as its
    // object name, so that the tests find it by the name a reader of this
    // file knows it by.
    const std::pair<QObject*, const char*> names[] = {
        {LabelRnd, "LabelRnd"},
        {Label1, "Label1"},
        {TreeViewAction, "TreeViewAction"},
        {MemoNote, "MemoNote"},
        {ButtonExpand, "ButtonExpand"},
        {ButtonColapse, "ButtonColapse"},
        {ButtonCall, "ButtonCall"},
        {Button3bet, "Button3bet"},
        {ButtonRFI, "ButtonRFI"},
        {RadioGroupHero, "RadioGroupHero"},
        {RadioGroupVill, "RadioGroupVill"},
        {ButtonIsolate, "ButtonIsolate"},
        {ButtonCall3bet, "ButtonCall3bet"},
        {Button4bet, "Button4bet"},
        {CheckBoxOnTop, "CheckBoxOnTop"},
        {EditPush, "EditPush"},
        {ButtonPush, "ButtonPush"},
        {ButtonCallOnPush, "ButtonCallOnPush"},
        {cxImageChart, "cxImageChart"},
        {CheckBoxResize, "CheckBoxResize"},
        {TimerRnd, "TimerRnd"},
        {MainMenu1, "MainMenu1"},
        {mRangebook, "mRangebook"},
        {mRussianLang, "mRussianLang"},
        {mEnglishLang, "mEnglishLang"},
        {N1, "N1"},
        {mExit, "mExit"},
    };
    for (const auto& [component, name] : names)
        component->setObjectName(QString::fromLatin1(name));
    for (TRadioGroup* group : {RadioGroupHero, RadioGroupVill}) {
        for (int i = 0; i < group->itemCount(); ++i)
            group->item(i)->setObjectName(group->objectName() + group->item(i)->text());
    }
}

void TFormMain::setTabOrderOfControls() {
    QList<QWidget*> chain{TreeViewAction, MemoNote,   ButtonExpand, ButtonColapse,
                          ButtonCall,     Button3bet, ButtonRFI};
    for (int i = 0; i < RadioGroupHero->itemCount(); ++i)
        chain.append(RadioGroupHero->item(i));
    for (int i = 0; i < RadioGroupVill->itemCount(); ++i)
        chain.append(RadioGroupVill->item(i));
    chain.append({ButtonIsolate, ButtonCall3bet, Button4bet, CheckBoxOnTop, EditPush, ButtonPush,
                  ButtonCallOnPush, cxImageChart, CheckBoxResize});
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}
