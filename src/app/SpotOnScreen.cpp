/*
 * Turns the state of the picture area into a line of words in the menu bar's corner and into
 * pressed shortcut buttons. Each shown() signal leads to refresh(), which does both; a pressed
 * shortcut or newly chosen seats only set the buttons again, as the picture's words have not
 * changed by that alone. Both rest on shownNodeId(), which trusts the tree's selected node only
 * when its chart is the one on screen.
 */
#include "app/SpotOnScreen.h"

#include "app/ChartWindow.h"
#include "app/ExactPushFoldMode.h"
#include "app/ShownChart.h"
#include "charts/HandQuery.h"
#include "core/StackDepth.h"
#include "core/Tables.h"
#include "poker/TableSetup.h"

#include <QMenuBar>

#include <algorithm>

namespace {

const QString kSeparator = QStringLiteral(" › ");

} // namespace

TSpotLine::TSpotLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("SpotLine"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setContentsMargins(8, 0, 6, 0);
    QFont bold = font();
    bold.setBold(true);
    // The font is set before anything is measured: reserveRoomFor() and fitWords() must count the
    // wider bold letters.
    setFont(bold);
}

void TSpotLine::setWords(const QString& words) {
    // The whole words are kept apart from the label's text, which may be cut, so that a wider menu
    // bar can bring them back.
    words_ = words;
    setToolTip(words);
    fitWords();
}

void TSpotLine::reserveRoomFor(const QStringList& words) {
    // room_ only grows: a later call with shorter words takes no room away.
    for (const QString& one : words)
        room_ = std::max(room_, fontMetrics().horizontalAdvance(one));
    updateGeometry();
}

QSize TSpotLine::sizeHint() const {
    const QMargins margins = contentsMargins();
    // The width comes from room_ and not from the text shown, so cutting the text does not change
    // the room asked for. Words 300 pixels wide ask for 300 + 8 + 6 = 314.
    return {room_ + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

QSize TSpotLine::minimumSizeHint() const {
    // A width of 0 lets the bar squeeze the line; QLabel's own minimum would hold it as wide as
    // its present text.
    return {0, QLabel::minimumSizeHint().height()};
}

void TSpotLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitWords();
}

// Where the words do not fit, their start goes: the situation's own label
// at the end says most.
void TSpotLine::fitWords() {
    const QRect room = contentsRect();
    setText(fontMetrics().elidedText(words_, Qt::ElideLeft, room.width()));
}

TSpotOnScreen::TSpotOnScreen(TChartWindow& window, const TExactPushFoldMode& exactPushFold)
    : QObject(&window), window_(window), exactPushFold_(exactPushFold),
      line_(new TSpotLine(&window.menuBar())) {
    QStringList longest{exactWords({rb::poker::kLargestStack,
                                    rb::poker::Ante::TwelveAndHalfPercent,
                                    rb::poker::PushFoldSide::SmallBlindShove,
                                    {}})};
    for (const rb::SituationRow& situation : rb::situationRows())
        longest << rb::situationPath(situation.id);
    line_->reserveRoomFor(longest);
    window.menuBar().setCornerWidget(line_, Qt::TopRightCorner);
    line_->show();
    showPressedShortcut();
    // A press toggles a button shown pressed; what it shows is the node on
    // screen, so that is put back after every press, also one that led
    // nowhere.
    connect(&window, &TChartWindow::shortcutPressed, this, &TSpotOnScreen::showPressedShortcut);
    connect(&window, &TChartWindow::seatsChosen, this, &TSpotOnScreen::showPressedShortcut);
    connect(&window.shownChart(), &TShownChart::shown, this, &TSpotOnScreen::refresh);
}

int TSpotOnScreen::shownNodeId() const {
    const TShownChart& shown = window_.shownChart();
    const int node = window_.selectedNodeId();
    if (shown.source() != TShownChart::Source::Book || node < 0)
        return -1;
    const rb::SituationRow* situation = rb::situationById(node);
    // Selecting a node without a chart leaves the old picture, and Push or Call can show a chart
    // that is not the selected node's. The names then differ and the answer is -1.
    const bool nodeOnScreen = situation && QLatin1StringView(situation->chart) == shown.bookChart();
    return nodeOnScreen ? situation->id : -1;
}

QString TSpotOnScreen::words() const {
    const TShownChart* shown = &window_.shownChart();
    switch (shown->source()) {
    case TShownChart::Source::Nothing:
        break;
    case TShownChart::Source::Book: {
        const int node = shownNodeId();
        return node > 0 ? rb::situationPath(node) : rb::chartPath(shown->bookChart());
    }
    case TShownChart::Source::Exact:
        return exactWords(*shown->exactChart());
    }
    return {};
}

QString TSpotOnScreen::exactWords(const TExactChartShown& chart) const {
    const TExactPushFoldMode& mode = exactPushFold_;
    // Tenths become big blinds, without needless zeros: 75 gives "7.5 bb" and 100 gives "10 bb".
    QString stack = QString::number(chart.stack / 10.0) + QStringLiteral(" bb");
    if (chart.ante != rb::poker::Ante::None)
        stack += QStringLiteral(", ante ") + rb::poker::anteName(chart.ante);
    // The chart does not carry its table, so the number of players is the mode's at the moment of
    // the call.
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
    const int hero = window_.heroSeat();
    const int villain = window_.villainSeat();
    for (int i = 0; i < rb::kShortcutCount; ++i) {
        const auto shortcut = rb::Shortcut(i);
        const int target = rb::shortcutTarget(shortcut, hero, villain);
        // Every button is set, pressed or not, so the previous one is released. The kNoTarget test
        // keeps a shortcut that leads nowhere from matching when no node is on screen.
        window_.showShortcutPressed(shortcut, target != rb::kNoTarget && target == node);
    }
}
