// Decisions: the number rule that picks an action, the charts that form one
// decision, and the built-in data never giving a hand more than all of it.

#include "charts/ChartBook.h"
#include "charts/Decision.h"
#include "core/Tables.h"

#include <QtTest>

#include <set>

using namespace rb;

Q_DECLARE_METATYPE(rb::Pick)

namespace {

// The seat a situation's label starts with ("BU 3bet vs CO", "BU vs CO").
QString heroOf(int nodeId) {
    return QString::fromLatin1(situationById(nodeId)->text).section(u' ', 0, 0);
}

// The seats after "vs": "CO", or "SB-BB" for both blinds.
QString villainOf(int nodeId) {
    return QString::fromLatin1(situationById(nodeId)->text).section(u' ', -1);
}

} // namespace

class TestDecision : public QObject {
    Q_OBJECT
private slots:
    void numberRule_data();
    void numberRule();
    void everySituationIsInOneDecision();
    void pairedChartsAreOneSpot();
    void actionsNameTheSpot_data();
    void actionsNameTheSpot();
    void borrowedCallsFillOnlyTheRest_data();
    void borrowedCallsFillOnlyTheRest();
    void builtInHandsNeverExceedTheWhole();
};

void TestDecision::numberRule_data() {
    QTest::addColumn<double>("aggressive");
    QTest::addColumn<double>("passive");
    QTest::addColumn<int>("number");
    QTest::addColumn<Pick>("pick");
    // 3-bet at 1-50, call at 51-100.
    QTest::newRow("3-bet half: 1") << 0.5 << 0.5 << 1 << Pick::Aggressive;
    QTest::newRow("3-bet half: 50") << 0.5 << 0.5 << 50 << Pick::Aggressive;
    QTest::newRow("call half: 51") << 0.5 << 0.5 << 51 << Pick::Passive;
    QTest::newRow("call half: 100") << 0.5 << 0.5 << 100 << Pick::Passive;
    // Call at 76-100, fold otherwise.
    QTest::newRow("call quarter: 75") << 0.0 << 0.25 << 75 << Pick::Rest;
    QTest::newRow("call quarter: 76") << 0.0 << 0.25 << 76 << Pick::Passive;
    // Bluff at 1-25, fold otherwise.
    QTest::newRow("bluff quarter: 25") << 0.25 << 0.0 << 25 << Pick::Aggressive;
    QTest::newRow("bluff quarter: 26") << 0.25 << 0.0 << 26 << Pick::Rest;
    // 4-bet at 1-50, call at 76-100, fold between.
    QTest::newRow("three ways: 50") << 0.5 << 0.25 << 50 << Pick::Aggressive;
    QTest::newRow("three ways: 51") << 0.5 << 0.25 << 51 << Pick::Rest;
    QTest::newRow("three ways: 75") << 0.5 << 0.25 << 75 << Pick::Rest;
    QTest::newRow("three ways: 76") << 0.5 << 0.25 << 76 << Pick::Passive;
    QTest::newRow("always: 100") << 1.0 << 0.0 << 100 << Pick::Aggressive;
    QTest::newRow("always call: 1") << 0.0 << 1.0 << 1 << Pick::Passive;
    QTest::newRow("never: 1") << 0.0 << 0.0 << 1 << Pick::Rest;
    // A solved share as the charts print it: 71 % shoves at 1-71.
    QTest::newRow("71 %: 71") << 0.71 << 0.0 << 71 << Pick::Aggressive;
    QTest::newRow("71 %: 72") << 0.71 << 0.0 << 72 << Pick::Rest;
    QTest::newRow("a third: 33") << 1.0 / 3 << 0.0 << 33 << Pick::Aggressive;
    QTest::newRow("a third: 34") << 1.0 / 3 << 0.0 << 34 << Pick::Rest;
    // An overfull hand (an error in its file) gives the overlap to the
    // aggressive action rather than two actions at one number.
    QTest::newRow("overfull: 60") << 0.6 << 0.6 << 60 << Pick::Aggressive;
    QTest::newRow("overfull: 61") << 0.6 << 0.6 << 61 << Pick::Passive;
}

void TestDecision::numberRule() {
    QFETCH(double, aggressive);
    QFETCH(double, passive);
    QFETCH(int, number);
    QFETCH(Pick, pick);
    const HandShares shares{aggressive, passive};
    QCOMPARE(pickAt(shares, number), pick);
    // The bands and the pick say the same.
    const NumberBand up = aggressiveBand(shares);
    const NumberBand down = passiveBand(shares);
    QCOMPARE(number >= up.first && number <= up.last, pick == Pick::Aggressive);
    QCOMPARE(number >= down.first && number <= down.last, pick == Pick::Passive);
}

void TestDecision::everySituationIsInOneDecision() {
    std::set<QString> charted;
    for (const DecisionRow& row : decisionRows()) {
        QVERIFY2(situationById(row.aggressiveId), qPrintable(QString::number(row.aggressiveId)));
        QVERIFY(row.passiveId == 0 || situationById(row.passiveId));
        QVERIFY(row.rest == QByteArray("Fold") || row.rest == QByteArray("Check"));
    }
    for (const SituationRow& situation : situationRows()) {
        const DecisionRow* row = decisionForNode(situation.id);
        QVERIFY2(row, situation.chart);
        QVERIFY(row->aggressiveId == situation.id || row->passiveId == situation.id);
    }
    QVERIFY(!decisionForNode(0));
    QVERIFY(!decisionForNode(71));
    QVERIFY_THROWS_EXCEPTION(Error, decisionForSituation(0));
}

void TestDecision::pairedChartsAreOneSpot() {
    // The two charts of a decision are the same hero's, against the same
    // opener or 3-bettor, except MP's 4-bets against the BU and the blinds,
    // whose calls the notes give as those against the CO.
    const std::set<int> borrowedCalls{65, 66};
    for (const DecisionRow& row : decisionRows()) {
        if (row.passiveId == 0)
            continue;
        const QString name = QString::fromLatin1(situationById(row.aggressiveId)->text);
        QCOMPARE(heroOf(row.aggressiveId), heroOf(row.passiveId));
        QCOMPARE(row.passiveBorrowed, borrowedCalls.count(row.aggressiveId) == 1);
        // Isolating and completing in the small blind name no opponent.
        if (borrowedCalls.count(row.aggressiveId) || !name.contains(u" vs "))
            continue;
        const QStringList villains = villainOf(row.aggressiveId).split(u'-');
        QVERIFY2(villains.contains(villainOf(row.passiveId)), qPrintable(name));
    }
}

void TestDecision::actionsNameTheSpot_data() {
    QTest::addColumn<int>("nodeId");
    QTest::addColumn<QString>("actions"); // aggressive/passive/rest
    QTest::newRow("Cold Call BU vs CO") << 17 << "3-bet/Call/Fold";
    QTest::newRow("3 Bet BU vs CO") << 32 << "3-bet/Call/Fold";
    QTest::newRow("Cold Call 3 bet CO vs BU") << 45 << "4-bet/Call/Fold";
    QTest::newRow("4 Bet CO vs SB-BB") << 68 << "4-bet/Call/Fold";
    QTest::newRow("SB Complite") << 42 << "Raise/Limp/Fold";
    QTest::newRow("SB isolates") << 4 << "Raise/Limp/Fold";
    QTest::newRow("BB isolates") << 5 << "Raise//Check";
    QTest::newRow("RFI EP") << 7 << "Raise//Fold";
    QTest::newRow("MP 4-bets the BU, calls as vs the CO") << 65 << "4-bet/Call/Fold";
    QTest::newRow("Push 10bb") << 59 << "Push//Fold";
    QTest::newRow("Call 10bb") << 60 << "Call//Fold";
}

void TestDecision::actionsNameTheSpot() {
    QFETCH(int, nodeId);
    QFETCH(QString, actions);
    const Decision d = decisionForSituation(nodeId);
    QCOMPARE(QStringList({d.aggressiveAction, d.passiveAction, d.restAction}).join(u'/'), actions);
    QCOMPARE(d.actionName(Pick::Rest), d.restAction);
}

void TestDecision::borrowedCallsFillOnlyTheRest_data() {
    QTest::addColumn<QString>("hand");
    QTest::addColumn<double>("aggressive");
    QTest::addColumn<double>("passive");
    // MP vs a BU 3-bet: AK always 4-bets, QQ 4-bets at 1-50 and calls at
    // 51-100, and the CO chart's calls stand where the 4-bet chart is silent.
    QTest::newRow("AKo") << "AKo" << 1.0 << 0.0;
    QTest::newRow("QQ") << "QQ" << 0.5 << 0.5;
    QTest::newRow("99") << "99" << 0.0 << 1.0;
}

void TestDecision::borrowedCallsFillOnlyTheRest() {
    QFETCH(QString, hand);
    QFETCH(double, aggressive);
    QFETCH(double, passive);
    const HandShares shares =
        sharesOf(decisionForSituation(65), handIndexByName(hand), builtInRanges());
    QCOMPARE(shares.aggressive, aggressive);
    QCOMPARE(shares.passive, passive);
}

void TestDecision::builtInHandsNeverExceedTheWhole() {
    const RangeSource ranges = builtInRanges();
    QStringList overfull;
    for (const Decision& d : allDecisions()) {
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            const HandShares shares = sharesOf(d, hand, ranges);
            if (shares.overfull())
                overfull << QStringLiteral("%1 + %2: %3")
                                .arg(d.aggressiveChart, d.passiveChart, handName(hand));
        }
    }
    QVERIFY2(overfull.isEmpty(), qPrintable(overfull.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestDecision)
#include "test_decision.moc"
