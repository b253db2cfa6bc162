// Invariants of the fixed tables: situations, the situation tree, the depth
// bands and the seat shortcuts.

#include "core/Tables.h"

#include <QSet>
#include <QString>
#include <QtTest>

#include <array>
#include <climits>

using namespace rb;

namespace {

using ShortcutTable = std::array<std::array<int, 7>, 7>;

// The shortcut targets as the player's reference lists them, per button.
const std::array<ShortcutTable, kShortcutCount> kExpectedTargets = {{
    // TargetRFI: rows hero none, EP..BB; columns villain none, EP..BB
    {{
        {-1, -1, -1, -1, -1, -1, -1},
        {7, 7, 7, 7, 7, 7, 7},
        {8, 8, 8, 8, 8, 8, 8},
        {9, 9, 9, 9, 9, 9, 9},
        {10, 10, 10, 10, 10, 10, 10},
        {11, 11, 11, 11, 11, 11, 11},
        {-1, -1, -1, -1, -1, -1, -1},
    }},
    // TargetIsolate: rows hero none, EP..BB; columns villain none, EP..BB
    {{
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, 1, -1, -1, -1, -1, -1},
        {-1, 2, 2, -1, -1, -1, -1},
        {-1, 3, 3, 3, -1, -1, -1},
        {-1, 4, 4, 4, 4, -1, -1},
        {-1, 5, 5, 5, 5, 6, -1},
    }},
    // TargetCall: rows hero none, EP..BB; columns villain none, EP..BB
    {{
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, 12, -1, -1, -1, -1, -1},
        {-1, 13, 14, -1, -1, -1, -1},
        {-1, 15, 16, 17, -1, -1, -1},
        {-1, 18, 19, 20, 21, -1, -1},
        {-1, 22, 23, 24, 25, 26, -1},
    }},
    // Target3bet: rows hero none, EP..BB; columns villain none, EP..BB
    {{
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, 27, -1, -1, -1, -1, -1},
        {-1, 28, 29, -1, -1, -1, -1},
        {-1, 30, 31, 32, -1, -1, -1},
        {-1, 33, 34, 35, 36, -1, -1},
        {-1, 37, 38, 39, 40, 41, -1},
    }},
    // TargetCall3bet: rows hero none, EP..BB; columns villain none, EP..BB
    {{
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, 43, 43, 43, 43, 43},
        {-1, -1, -1, 44, 44, 44, 44},
        {-1, -1, -1, -1, 45, 46, 47},
        {-1, -1, -1, -1, -1, 48, 49},
        {-1, -1, -1, -1, -1, -1, 50},
        {-1, -1, -1, -1, -1, -1, -1},
    }},
    // Target4bet: rows hero none, EP..BB; columns villain none, EP..BB
    {{
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, 63, 63, 63, 63, 63},
        {-1, -1, -1, 64, 65, 66, 66},
        {-1, -1, -1, -1, 67, 68, 68},
        {-1, -1, -1, -1, -1, 69, 69},
        {-1, -1, -1, -1, -1, -1, 70},
        {-1, -1, -1, -1, -1, -1, -1},
    }},
}};

const char* const kShortcutNames[] = {"RFI", "Isolate", "Call", "3 bet", "Call 3bet", "4 bet"};

} // namespace

class TestTables : public QObject {
    Q_OBJECT
private slots:
    void situationIdsAreOneToSeventyWithUniqueKeys();
    void everyIdIsOnExactlyOneTreeNodeWithItsText();
    void treeShapeIsConsistent();
    void sixtyEightDistinctChartsAndTwoSharedOnes();
    void noteKeyShifts_data();
    void noteKeyShifts();
    void depthBandsMatchTheirTreeNodes();
    void shortcutTargets_data();
    void shortcutTargets();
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
    // Each band shows the same charts and notes as its "Push" and "Call"
    // nodes in the tree, ids 51 and 52 for the top band, then down in pairs.
    int pushId = 51;
    for (const DepthBand& band : depthBands()) {
        QCOMPARE(QString(band.pushChart), QString(situationById(pushId)->chart));
        QCOMPARE(QString(band.pushNoteKey), QString(situationById(pushId)->noteKey));
        QCOMPARE(QString(band.callChart), QString(situationById(pushId + 1)->chart));
        QCOMPARE(QString(band.callNoteKey), QString(situationById(pushId + 1)->noteKey));
        pushId += 2;
    }
    QCOMPARE(pushId, 63);
    QCOMPARE(depthBandFor(INT_MAX), &depthBands()[0]);
    QVERIFY(depthBandFor(0) == nullptr);
    QVERIFY(depthBandFor(INT_MIN) == nullptr);
}

void TestTables::shortcutTargets_data() {
    QTest::addColumn<int>("button");
    for (int b = 0; b < kShortcutCount; ++b)
        QTest::newRow(kShortcutNames[b]) << b;
}

void TestTables::shortcutTargets() {
    QFETCH(int, button);
    const ShortcutTable& expected = kExpectedTargets[button];
    for (int hero = -1; hero < kSeatCount; ++hero) {
        for (int villain = -1; villain < kSeatCount; ++villain) {
            const int got = shortcutTarget(Shortcut(button), hero, villain);
            QVERIFY2(got == expected[hero + 1][villain + 1],
                     qPrintable(
                         QStringLiteral("hero %1 villain %2: %3").arg(hero).arg(villain).arg(got)));
        }
    }
}

QTEST_GUILESS_MAIN(TestTables)
#include "test_tables.moc"
