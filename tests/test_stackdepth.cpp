// The decimal stack the player types for the exact push/fold chart: what
// reads as which stack, and the message for what does not.

#include "core/Errors.h"
#include "core/StackDepth.h"

#include <QtTest>

using rb::EConvertError;
using namespace rb::poker;

namespace {

// %1 takes the typed text. This message is for text that does not read as a decimal at all; a
// readable number with no place on the grid gets the next one.
const QString kNotDecimal = QStringLiteral("'%1' is not a valid decimal number");
const QString kOffTheGrid =
    QStringLiteral("'%1' is not a stack from 1.0 to 100.0 bb in steps of 0.1");

} // namespace

class TestStackDepth : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void textReadsBack();
};

void TestStackDepth::accepted_data() {
    QTest::addColumn<QString>("text");
    // Stacks are whole tenths of a big blind, so "7.5" is 75 and the grid's ends, 1.0 and 100.0,
    // are 10 and 1000.
    QTest::addColumn<int>("stack");
    QTest::newRow("point") << "7.5" << 75;
    QTest::newRow("comma") << "7,5" << 75;
    QTest::newRow("whole, blanks around") << " 8 " << 80;
    QTest::newRow("tab and newline") << "\t12.3\n" << 123;
    QTest::newRow("smallest") << "1" << 10;
    QTest::newRow("smallest, one decimal") << "1.0" << 10;
    QTest::newRow("largest") << "100" << 1000;
    QTest::newRow("largest, trailing zeros") << "100.000" << 1000;
    QTest::newRow("trailing separator") << "20." << 200;
    // Length alone refuses nothing: zeros that leave the value unchanged are accepted before the
    // number as well as after it.
    QTest::newRow("leading zeros") << "0000000007.5" << 75;
    QTest::newRow("plus sign") << "+9.9" << 99;
    QTest::newRow("zero after the tenths") << "7.50" << 75;
}

void TestStackDepth::accepted() {
    QFETCH(QString, text);
    QFETCH(int, stack);
    QCOMPARE(parseStackDepth(text), stack);
}

void TestStackDepth::refused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0" << kOffTheGrid;
    QTest::newRow("negative") << "-1" << kOffTheGrid;
    // A sign followed by digits is still a decimal, so this gets the range message; a sign alone
    // does not.
    QTest::newRow("negative zero") << "-0" << kOffTheGrid;
    QTest::newRow("just below") << "0.9" << kOffTheGrid;
    QTest::newRow("separator first, below") << ".5" << kOffTheGrid;
    QTest::newRow("just above") << "100.1" << kOffTheGrid;
    QTest::newRow("finer than tenths") << "7.55" << kOffTheGrid;
    // A double would round this to exactly 7.5 and accept it, so the digits past the tenths have
    // to be judged from the text.
    QTest::newRow("finer far out") << "7.5000000000000000000001" << kOffTheGrid;
    // Too large for a 64-bit integer, yet it must be reported as off the grid, not as unreadable.
    QTest::newRow("too many digits") << "99999999999999999999999" << kOffTheGrid;
    QTest::newRow("exponent") << "1e3" << kNotDecimal;
    QTest::newRow("letters") << "abc" << kNotDecimal;
    QTest::newRow("unit") << "7.5bb" << kNotDecimal;
    QTest::newRow("empty") << "" << kNotDecimal;
    QTest::newRow("blanks") << "   " << kNotDecimal;
    QTest::newRow("separator alone") << "," << kNotDecimal;
    QTest::newRow("sign alone") << "-" << kNotDecimal;
    QTest::newRow("two separators") << "7.5.1" << kNotDecimal;
    // The comma is a decimal separator here, never a thousands mark, so this text has two
    // separators.
    QTest::newRow("point and comma") << "1,000.5" << kNotDecimal;
    QTest::newRow("blank inside") << "7 .5" << kNotDecimal;
    QTest::newRow("hexadecimal") << "0x10" << kNotDecimal;
    QTest::newRow("two signs") << "--5" << kNotDecimal;
    // QChar::isDigit is true for this character, so a reading built on it would let the text
    // through.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0667") << kNotDecimal;
}

void TestStackDepth::refused() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        parseStackDepth(text);
        QFAIL("accepted");
    } catch (const EConvertError& e) {
        // The message quotes the text as typed, blanks included: three blanks give '   ' between
        // the quotes.
        QCOMPARE(e.message(), message.arg(text));
    }
}

void TestStackDepth::textReadsBack() {
    for (int stack = kSmallestStack; stack <= kLargestStack; ++stack)
        QCOMPARE(parseStackDepth(stackDepthText(stack)), stack);
    // The round trip would also hold for "7,5" or "100", so the point and the single decimal are
    // checked separately.
    QCOMPARE(stackDepthText(75), QStringLiteral("7.5"));
    QCOMPARE(stackDepthText(1000), QStringLiteral("100.0"));
}

QTEST_APPLESS_MAIN(TestStackDepth)
#include "test_stackdepth.moc"
