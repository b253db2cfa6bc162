// Invariants of the fixed tables: situations, the situation tree, the picture
// sizes, the depth bands and the seat shortcuts, which must agree with the tree.

#include "core/Tables.h"

#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

using namespace rb;

namespace {

const char* const kShortcutNames[] = {"RFI", "Isolate", "Call", "3 bet", "Call 3bet", "4 bet"};

QString seatName(int seat) {
    return QString::fromLatin1(kSeatNames[size_t(seat)]);
}

QString nodePath(int index) {
    const TreeNodeRow& node = treeNodes()[size_t(index)];
    const QString text = QString::fromLatin1(node.text);
    return node.parent < 0 ? text : nodePath(node.parent) + " > " + text;
}

// Where a button's nodes lie in the tree for a hero's seat.
QString shortcutGroup(Shortcut button, int hero) {
    switch (button) {
    case Shortcut::RFI:
        return "RFI";
    case Shortcut::Isolate:
        return "Limper(s) > Isolate > My Position";
    case Shortcut::Call:
        return "Cold Call > " + seatName(hero);
    case Shortcut::ThreeBet:
        return "3 Bet > " + seatName(hero);
    case Shortcut::Call3bet:
        return "Cold Call 3 bet > " + seatName(hero);
    case Shortcut::FourBet:
        return "4 Bet > " + seatName(hero);
    }
    return {};
}

// Whether a node's text, "hero ... vs VILLAIN ...", names the villain's seat
// (SB-BB names both blinds).
bool namesVillain(const QString& text, int villain) {
    const qsizetype vs = text.indexOf(" vs ");
    if (vs < 0)
        return false;
    const QString named = text.mid(vs + 4).section(u' ', 0, 0);
    return named.split(u'-').contains(seatName(villain));
}

// The node a shortcut must lead to, found in the tree: among the charted
// nodes of the button's group that begin with the hero's seat, the one that
// names the villain, else the one that is the hero's seat alone, else the
// group's only one. The villain must sit before the hero for the first
// three buttons and after the hero for the last two; RFI ignores the villain.
int targetInTheTree(Shortcut button, int hero, int villain) {
    if (hero < 0 || (button != Shortcut::RFI && villain < 0))
        return kNoTarget;
    const bool villainEarlier = villain < hero;
    if (button != Shortcut::RFI &&
        (villain == hero || villainEarlier != (button <= Shortcut::ThreeBet)))
        return kNoTarget;
    QList<const TreeNodeRow*> candidates;
    for (const TreeNodeRow& node : treeNodes()) {
        const QString text = QString::fromLatin1(node.text);
        if (node.id != 0 && node.parent >= 0 &&
            nodePath(node.parent) == shortcutGroup(button, hero) &&
            text.section(u' ', 0, 0) == seatName(hero))
            candidates << &node;
    }
    for (const TreeNodeRow* node : candidates) {
        if (button != Shortcut::RFI && namesVillain(node->text, villain))
            return node->id;
    }
    for (const TreeNodeRow* node : candidates) {
        if (QString::fromLatin1(node->text) == seatName(hero))
            return node->id;
    }
    return candidates.size() == 1 ? candidates.front()->id : kNoTarget;
}

} // namespace

class TestTables : public QObject {
    Q_OBJECT
private slots:
    void situationIdsAreOneToSeventyWithUniqueKeys();
    void everyIdIsOnExactlyOneTreeNodeWithItsText();
    void treeShapeIsConsistent();
    void sixtyEightDistinctChartsAndTwoSharedOnes();
    void pictureSizes();
    void noteKeyShifts_data();
    void noteKeyShifts();
    void depthBandsMatchTheirTreeNodes();
    void everySituationNamesItsAction();
    void shortcutTargets_data();
    void shortcutTargets();
    void shortcutLandmarks_data();
    void shortcutLandmarks();
};

void TestTables::situationIdsAreOneToSeventyWithUniqueKeys() {
    QCOMPARE(situationRows().size(), 70u);
    QSet<int> ids;
    QSet<QString> keys;
    for (const SituationRow& row : situationRows()) {
        QVERIFY(row.id >= 1 && row.id <= 70);
        ids.insert(row.id);
        keys.insert(QString::fromLatin1(row.noteKey));
        QCOMPARE(situationById(row.id), &row);
    }
    QCOMPARE(ids.size(), 70);
    QCOMPARE(keys.size(), 70);
    QVERIFY(situationById(0) == nullptr);
    QVERIFY(situationById(71) == nullptr);
    QVERIFY(situationById(-1) == nullptr);
}

void TestTables::everyIdIsOnExactlyOneTreeNodeWithItsText() {
    QCOMPARE(treeNodes().size(), 114u);
    std::array<int, 71> carriers{};
    int withoutChart = 0;
    for (const TreeNodeRow& node : treeNodes()) {
        QVERIFY2(node.id >= 0 && node.id <= 70, node.text);
        if (node.id == 0) {
            ++withoutChart;
            continue;
        }
        ++carriers[node.id];
        QCOMPARE(QString::fromLatin1(node.text), QString::fromLatin1(situationById(node.id)->text));
    }
    QCOMPARE(withoutChart, 44);
    for (int id = 1; id <= 70; ++id)
        QVERIFY2(carriers[id] == 1, qPrintable(QString::number(id)));
}

void TestTables::treeShapeIsConsistent() {
    int groups = 0;
    const auto nodes = treeNodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TreeNodeRow& node = nodes[i];
        QCOMPARE(node.index, int(i));
        if (node.level == 0) {
            ++groups;
            QCOMPARE(node.parent, -1);
            continue;
        }
        // Depth-first order: the parent comes earlier, one level up.
        QVERIFY(node.parent >= 0 && node.parent < node.index);
        QCOMPARE(nodes[node.parent].level, node.level - 1);
    }
    QCOMPARE(groups, 7);
}

void TestTables::sixtyEightDistinctChartsAndTwoSharedOnes() {
    QHash<QString, QList<int>> idsByChart;
    for (const SituationRow& row : situationRows())
        idsByChart[QString::fromLatin1(row.chart)].append(row.id);
    QCOMPARE(idsByChart.size(), 68);
    QCOMPARE(idsByChart.value("CH1_C3BET_COVSSBBB3BET"), (QList<int>{46, 47}));
    QCOMPARE(idsByChart.value("CH1_C3BET_BUVS3BET"), (QList<int>{48, 49}));
}

// Two stack tables of their own sizes; the hand grids 456 to 462 pixels
// wide and 473 to 479 high; a shared chart has one size.
void TestTables::pictureSizes() {
    QHash<QString, QSize> sizes;
    for (const SituationRow& row : situationRows()) {
        const QString chart = QString::fromLatin1(row.chart);
        const QSize size(row.picture.width, row.picture.height);
        QCOMPARE(sizes.value(chart, size), size);
        sizes.insert(chart, size);
        if (!chart.endsWith("_GEN"))
            QVERIFY2(size.width() >= 456 && size.width() <= 462 && size.height() >= 473 &&
                         size.height() <= 479,
                     qPrintable(chart));
    }
    QCOMPARE(sizes.value("CH1_PUSH_PUSH_GEN"), QSize(399, 322));
    QCOMPARE(sizes.value("CH1_CP_CALL_GEN"), QSize(396, 248));
    QCOMPARE(sizes.value("C1_RFI_EP"), QSize(460, 478));
    QCOMPARE(sizes.value("CH1_4BET_MPVSSBBB"), QSize(458, 473));
}

void TestTables::noteKeyShifts_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::newRow("42 reads the first note") << 42 << "C001";
    QTest::newRow("1 reads one higher") << 1 << "C002";
    QTest::newRow("41 reads one higher") << 41 << "C042";
    QTest::newRow("43 reads its own") << 43 << "C043";
    QTest::newRow("70 reads its own") << 70 << "C070";
}

void TestTables::noteKeyShifts() {
    QFETCH(int, id);
    QFETCH(QString, key);
    QCOMPARE(QString::fromLatin1(situationById(id)->noteKey), key);
}

void TestTables::depthBandsMatchTheirTreeNodes() {
    // Each band shows the charts and notes of the "Push" and "Call" nodes of
    // its stack node ("General" for the open-ended band, else "<high>bb"),
    // the bands from the deepest down.
    int high = INT_MAX; // each band begins where the one before ends
    for (const DepthBand& band : depthBands()) {
        const QString stackNode = band.high == INT_MAX ? QStringLiteral("General")
                                                       : QStringLiteral("%1bb").arg(band.high);
        QCOMPARE(band.high, high);
        high = band.low;
        for (const auto& [id, action] : {std::pair{band.pushId, "Push"}, {band.callId, "Call"}}) {
            const auto node = std::find_if(treeNodes().begin(), treeNodes().end(),
                                           [id = id](const TreeNodeRow& n) { return n.id == id; });
            QVERIFY(node != treeNodes().end());
            QCOMPARE(nodePath(node->index), "Push > " + stackNode + " > " + action);
        }
        QCOMPARE(&pushSituation(band), situationById(band.pushId));
        QCOMPARE(&callSituation(band), situationById(band.callId));
    }
    QCOMPARE(high, 0);
    QCOMPARE(boundedBandTops(), (std::vector<int>{5, 10, 15, 20, 25}));
    QCOMPARE(depthBandFor(INT_MAX), &depthBands()[0]);
    QCOMPARE(depthBandFor(25)->high, 25);
    QCOMPARE(depthBandFor(26)->high, INT_MAX);
    QCOMPARE(depthBandFor(1)->high, 5);
    QVERIFY(depthBandFor(0) == nullptr);
    QVERIFY(depthBandFor(INT_MIN) == nullptr);
}

// Every chart tells what a hand in its range is played as, whatever the
// tree's labels say: the list of a hand in every situation and the answers
// name it. The action is the nearest one named up the tree.
void TestTables::everySituationNamesItsAction() {
    const QStringList known{"Raise", "Limp", "Call", "3-bet", "4-bet", "Push"};
    for (const SituationRow& row : situationRows()) {
        const char* action = situationAction(row.id);
        QVERIFY2(action && known.contains(QLatin1StringView(action)), row.chart);
    }
    QCOMPARE(QLatin1StringView(situationAction(42)), QLatin1StringView("Limp")); // SB Complite
    QCOMPARE(QLatin1StringView(situationAction(1)), QLatin1StringView("Raise")); // isolating
    QCOMPARE(QLatin1StringView(situationAction(61)), QLatin1StringView("Push"));
    QCOMPARE(QLatin1StringView(situationAction(62)), QLatin1StringView("Call"));
    QVERIFY(!situationAction(0)); // the groups' id: no situation
    QVERIFY(!situationAction(71));
}

void TestTables::shortcutTargets_data() {
    QTest::addColumn<int>("button");
    for (int b = 0; b < kShortcutCount; ++b)
        QTest::newRow(kShortcutNames[b]) << b;
}

// Every cell of the shortcut tables is the node the tree itself names for
// the two seats, and never 0 (the id of every node without a chart).
void TestTables::shortcutTargets() {
    QFETCH(int, button);
    for (int hero = -1; hero < kSeatCount; ++hero) {
        for (int villain = -1; villain < kSeatCount; ++villain) {
            const int got = shortcutTarget(Shortcut(button), hero, villain);
            const int expected = targetInTheTree(Shortcut(button), hero, villain);
            QVERIFY2(got == expected, qPrintable(QStringLiteral("hero %1 villain %2: %3, not %4")
                                                     .arg(hero)
                                                     .arg(villain)
                                                     .arg(got)
                                                     .arg(expected)));
            QVERIFY(got != 0);
        }
    }
    // Anything but a seat counts as no seat chosen.
    QCOMPARE(shortcutTarget(Shortcut(button), kSeatCount, BB),
             shortcutTarget(Shortcut(button), -1, BB));
    QCOMPARE(shortcutTarget(Shortcut(button), EP, INT_MIN),
             shortcutTarget(Shortcut(button), EP, -1));
}

void TestTables::shortcutLandmarks_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("hero");
    QTest::addColumn<int>("villain");
    QTest::addColumn<int>("target");
    QTest::newRow("RFI without a villain") << int(Shortcut::RFI) << int(SB) << -1 << 11;
    QTest::newRow("RFI from the big blind") << int(Shortcut::RFI) << int(BB) << -1 << -1;
    QTest::newRow("same seat") << int(Shortcut::Call) << int(CO) << int(CO) << -1;
    QTest::newRow("EP calls a 3-bet from MP")
        << int(Shortcut::Call3bet) << int(EP) << int(MP) << 43;
    QTest::newRow("EP 4-bets MP") << int(Shortcut::FourBet) << int(EP) << int(MP) << 63;
    QTest::newRow("MP calls a 3-bet from BB")
        << int(Shortcut::Call3bet) << int(MP) << int(BB) << 44;
    QTest::newRow("MP 4-bets BB") << int(Shortcut::FourBet) << int(MP) << int(BB) << 66;
    QTest::newRow("CO against SB") << int(Shortcut::Call3bet) << int(CO) << int(SB) << 46;
    QTest::newRow("CO against BB") << int(Shortcut::Call3bet) << int(CO) << int(BB) << 47;
    QTest::newRow("BB isolates SB") << int(Shortcut::Isolate) << int(BB) << int(SB) << 6;
    QTest::newRow("BB calls SB") << int(Shortcut::Call) << int(BB) << int(SB) << 26;
    QTest::newRow("BB 3-bets SB") << int(Shortcut::ThreeBet) << int(BB) << int(SB) << 41;
    QTest::newRow("BB calls a 3-bet") << int(Shortcut::Call3bet) << int(BB) << int(SB) << -1;
}

void TestTables::shortcutLandmarks() {
    QFETCH(int, button);
    QFETCH(int, hero);
    QFETCH(int, villain);
    QTEST(shortcutTarget(Shortcut(button), hero, villain), "target");
}

QTEST_GUILESS_MAIN(TestTables)
#include "test_tables.moc"
