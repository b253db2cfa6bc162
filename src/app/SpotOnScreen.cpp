/*
 * Keeps a line in the menu bar and the shortcut buttons in step with the chart on screen. Nothing
 * about the spot is stored: each update derives it again from the form's shown chart, selected
 * tree node and radio groups. A newly shown chart refreshes both the words and the buttons, while
 * a click on a shortcut button or a radio group redoes only the buttons. The label keeps the whole
 * words and shortens them again whenever its width changes.
 */
#include "app/SpotOnScreen.h"

#include "app/ExactPushFoldMode.h"
#include "app/Hotkeys.h"
#include "app/RadioGroup.h"
#include "app/ShownChart.h"
#include "app/SituationTree.h"
#include "app/uMain.h"
#include "charts/HandQuery.h"
#include "core/StackDepth.h"
#include "core/Tables.h"
#include "poker/TableSetup.h"

#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kSeparator = QStringLiteral(" › ");

} // namespace

TSpotLine::TSpotLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("SpotLine"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setContentsMargins(8, 0, 6, 0);
    // Set before any width is measured: reserveRoomFor and fitWords both use the metrics of this
    // bold font.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void TSpotLine::setWords(const QString& words) {
    words_ = words;
    setToolTip(words);
    fitWords();
}

void TSpotLine::reserveRoomFor(const QStringList& words) {
    // The room only grows, so a later call with shorter words does not narrow the line.
    for (const QString& one : words)
        room_ = std::max(room_, fontMetrics().horizontalAdvance(one));
    updateGeometry();
}

QSize TSpotLine::sizeHint() const {
    const QMargins margins = contentsMargins();
    // The width comes from the reserved room and not from the text shown. A hint based on
    // shortened text would keep the label narrow after the bar had widened.
    return {room_ + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

QSize TSpotLine::minimumSizeHint() const {
    // A minimum width of zero lets the menu bar squeeze the line; QLabel's own minimum would
    // follow its text.
    return {0, QLabel::minimumSizeHint().height()};
}

void TSpotLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitWords();
}

// Where the words do not fit, their start goes: the situation's own label
// at the end says most.
void TSpotLine::fitWords() {
    // Starts from words_ each time, not from the label's text, so words cut in a narrow bar come
    // back when it widens.
    const QRect room = contentsRect();
    setText(fontMetrics().elidedText(words_, Qt::ElideLeft, room.width()));
}

TSpotOnScreen::TSpotOnScreen(TFormMain& form)
    : QObject(&form), form_(form), line_(new TSpotLine(form.MainMenu1)) {
    // exactWords reads the form's exact mode, so that mode must exist before this object is built.
    QStringList longest{exactWords({rb::poker::kLargestStack,
                                    rb::poker::Ante::TwelveAndHalfPercent,
                                    rb::poker::PushFoldSide::SmallBlindShove,
                                    {}})};
    for (const rb::SituationRow& situation : rb::situationRows())
        longest << rb::situationPath(situation.id);
    line_->reserveRoomFor(longest);
    form.MainMenu1->setCornerWidget(line_, Qt::TopRightCorner);
    line_->show();
    for (QPushButton* button : {form.ButtonRFI, form.ButtonIsolate, form.ButtonCall,
                                form.Button3bet, form.ButtonCall3bet, form.Button4bet}) {
        button->setCheckable(true);
        // A press toggles a checkable button; what it shows is the node on
        // screen, so that is put back after every press, also one that led
        // nowhere.
        connect(button, &QPushButton::clicked, this, &TSpotOnScreen::showPressedShortcut);
    }
    // The constructor does not refresh, so the line is empty until the first chart is announced.
    connect(form.shownChart(), &TShownChart::shown, this, &TSpotOnScreen::refresh);
    for (TRadioGroup* group : {form.RadioGroupHero, form.RadioGroupVill})
        connect(group, &TRadioGroup::clicked, this, &TSpotOnScreen::showPressedShortcut);
}

int TSpotOnScreen::shownNodeId() const {
    const TShownChart* shown = form_.shownChart();
    const QTreeWidgetItem* node = form_.TreeViewAction->selectedNode();
    // A selected node is not enough: the picture may come from another source, or from a chart
    // other than the node's own.
    if (shown->source() != TShownChart::Source::Book || !node)
        return -1;
    const rb::SituationRow* situation = rb::situationById(TSituationTree::nodeId(node));
    const bool nodeOnScreen =
        situation && QLatin1StringView(situation->chart) == shown->bookChart();
    return nodeOnScreen ? situation->id : -1;
}

QString TSpotOnScreen::words() const {
    const TShownChart* shown = form_.shownChart();
    switch (shown->source()) {
    case TShownChart::Source::Nothing:
        break;
    case TShownChart::Source::Book: {
        const int node = shownNodeId();
        // With no matching node the chart is named by its own path, as when a book chart was not
        // chosen through the tree.
        return node > 0 ? rb::situationPath(node) : rb::chartPath(shown->bookChart());
    }
    case TShownChart::Source::Exact:
        return exactWords(*shown->exactChart());
    }
    return {};
}

QString TSpotOnScreen::exactWords(const TExactChartShown& chart) const {
    const TExactPushFoldMode& mode = *form_.exactPushFold();
    // The stack is in tenths of a big blind: 75 gives "7.5 bb", and 100 gives "10 bb", since the
    // default format drops a trailing zero.
    QString stack = QString::number(chart.stack / 10.0) + QStringLiteral(" bb");
    if (chart.ante != rb::poker::Ante::None)
        stack += QStringLiteral(", ante ") + rb::poker::anteName(chart.ante);
    // The table's words come from the mode's present setup, not from the chart, so they are right
    // only while the chart belongs to that setup.
    const QString table = mode.tableSetup().headsUpChips()
                              ? QStringLiteral("Heads-up")
                              : QStringLiteral("%1 players").arg(mode.players());
    const QString side = chart.side == rb::poker::PushFoldSide::SmallBlindShove
                             ? QStringLiteral("Push")
                             : QStringLiteral("Call");
    return QStringLiteral("Push/Fold") + kSeparator + table + kSeparator + stack + kSeparator +
           side;
}

void TSpotOnScreen::refresh() {
    line_->setWords(words());
    showPressedShortcut();
}

void TSpotOnScreen::showPressedShortcut() {
    const int node = shownNodeId();
    const int hero = form_.RadioGroupHero->ItemIndex();
    const int villain = form_.RadioGroupVill->ItemIndex();
    for (const TShortcutKey& row : kShortcutKeys) {
        // The target depends on the chosen HERO and Villian, which is why a click on either group
        // leads here. A shortcut without a target stays unpressed whatever node is shown, and
        // setChecked does not emit clicked, so this does not call itself again.
        const int target = rb::shortcutTarget(row.shortcut, hero, villain);
        QPushButton* button = shortcutButton(form_, row.shortcut);
        button->setChecked(target != rb::kNoTarget && target == node);
    }
}
