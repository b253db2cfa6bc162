#include "app/ExactPushFoldMode.h"

#include "charts/HandGridRenderer.h"
#include "poker/StackDepth.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

using rb::poker::Ante;
using rb::poker::PushFoldSide;

namespace {

// Deeper than this the push/fold charts of the book stop, and shoving or
// folding only gives away what playing the hand out would win.
constexpr int kPushFoldDepthLimit = 200; // tenths of a big blind

// The words of the caption in one language of the notes.
struct CaptionWords {
    const char16_t* sentence; // stack, ante, who, share
    const char16_t* shoves;
    const char16_t* calls;
    const char16_t* tooDeep;
    const char16_t* antes[4]; // by Ante
};

constexpr CaptionWords kEnglishCaption{
    u"Exact heads-up push/fold at %1 bb, %2: %3 %4% of hands (chip EV, no ICM).",
    u"the small blind shoves",
    u"the big blind calls a shove with",
    u" This deep, pushing or folding only is rarely the right way to play the hand.",
    {u"no ante", u"ante 10% of the big blind from each player",
     u"ante 12.5% of the big blind from each player", u"big-blind ante of 1 bb"}};

constexpr CaptionWords kRussianCaption{
    u"Точный хедз-ап пуш/фолд при %1 bb, %2: %3 %4% рук (chip EV, без ICM).",
    u"малый блайнд пушит",
    u"большой блайнд коллирует пуш с",
    u" На такой глубине играть только пуш или фолд редко бывает правильно.",
    {u"без анте", u"анте 10% большого блайнда с каждого игрока",
     u"анте 12.5% большого блайнда с каждого игрока", u"анте большого блайнда 1 bb"}};

const CaptionWords& captionWords(NoteLanguage language) {
    return language == NoteLanguage::Russian ? kRussianCaption : kEnglishCaption;
}

QString anteMenuText(Ante ante) {
    switch (ante) {
    case Ante::None:
        return QStringLiteral("No ante");
    case Ante::TenPercent:
        return QStringLiteral("Ante 10% of the big blind");
    case Ante::TwelveAndHalfPercent:
        return QStringLiteral("Ante 12.5% of the big blind");
    case Ante::BigBlindAnte:
        return QStringLiteral("Big-blind ante 1 bb");
    }
    return {};
}

} // namespace

TExactPushFoldMode::TExactPushFoldMode(QMenuBar& menuBar, QObject* parent) : QObject(parent) {
    createMenu(menuBar);
    connect(&service_, &rb::poker::ExactPushFold::solved, this, &TExactPushFoldMode::onSolved);
    connect(&service_, &rb::poker::ExactPushFold::failed, this, [this](const QString& message) {
        if (wanted_) {
            wanted_.reset();
            emit failed(message);
        }
    });
}

void TExactPushFoldMode::createMenu(QMenuBar& menuBar) {
    menu_ = menuBar.addMenu(QStringLiteral("Push/Fold"));
    menu_->setObjectName(QStringLiteral("mPushFold"));
    exactAction_ = menu_->addAction(QStringLiteral("Exact chart for the typed stack"));
    exactAction_->setObjectName(QStringLiteral("mExactPushFold"));
    exactAction_->setCheckable(true);
    connect(exactAction_, &QAction::toggled, this, &TExactPushFoldMode::settingsChanged);
    menu_->addSeparator();
    anteGroup_ = new QActionGroup(this);
    for (const rb::poker::AnteRule& rule : rb::poker::kAnteRules) {
        QAction* action = menu_->addAction(anteMenuText(rule.ante));
        action->setCheckable(true);
        action->setData(int(rule.ante));
        action->setChecked(rule.ante == Ante::None);
        anteGroup_->addAction(action);
    }
    connect(anteGroup_, &QActionGroup::triggered, this, &TExactPushFoldMode::settingsChanged);
}

bool TExactPushFoldMode::isOn() const {
    return exactAction_->isChecked();
}

void TExactPushFoldMode::setOn(bool on) {
    exactAction_->setChecked(on);
}

Ante TExactPushFoldMode::ante() const {
    const QAction* checked = anteGroup_->checkedAction();
    return checked ? Ante(checked->data().toInt()) : Ante::None;
}

void TExactPushFoldMode::setAnte(Ante ante) {
    for (QAction* action : anteGroup_->actions())
        action->setChecked(Ante(action->data().toInt()) == ante);
}

void TExactPushFoldMode::ask(const QString& typedStack, PushFoldSide side) {
    const int stack = rb::poker::parseStackDepth(typedStack);
    wanted_ = Wanted{stack, ante(), side};
    service_.request(stack, wanted_->ante);
}

void TExactPushFoldMode::forgetPending() {
    wanted_.reset();
}

void TExactPushFoldMode::onSolved(const rb::poker::StackSolution& solution) {
    if (!wanted_ || wanted_->stack != solution.stack || wanted_->ante != solution.ante)
        return;
    const PushFoldSide side = wanted_->side;
    wanted_.reset();
    const rb::poker::ExactChart chart = rb::poker::exactChart(solution, side);
    emit chartReady(rb::renderHandGrid(chart.weights, rb::kHandGridSize),
                    caption(solution, side, chart.share, language_),
                    TExactChartShown{solution.stack, solution.ante, side, chart.weights});
}

QString TExactPushFoldMode::caption(const rb::poker::StackSolution& solution, PushFoldSide side,
                                    double share, NoteLanguage language) {
    const CaptionWords& words = captionWords(language);
    const char16_t* who = side == PushFoldSide::SmallBlindShove ? words.shoves : words.calls;
    QString text = QString::fromUtf16(words.sentence)
                       .arg(rb::poker::stackDepthText(solution.stack),
                            QString::fromUtf16(words.antes[int(solution.ante)]),
                            QString::fromUtf16(who), QString::number(share * 100.0, 'f', 1));
    if (solution.stack > kPushFoldDepthLimit)
        text += QString::fromUtf16(words.tooDeep);
    return text;
}
