// The stack field read once for every use: what Push and Call take (a
// whole number, with the integer reading's message), what the exact charts
// take (a decimal, with its own messages), and the stack the answers about a
// hand are given at, which is never one that Push refuses for its blanks.

#include "core/Errors.h"
#include "core/StackField.h"

#include <QtTest>

#include <variant>

using rb::TypedStack;

namespace {

// A reading as the table writes it: the number, or the message of the
// refusal.
template <typename Read> QString outcome(Read read) {
    try {
        return QString::number(read());
    } catch (const rb::EConvertError& e) {
        return e.message();
    }
}

QString notInteger(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString notDecimal(const QString& text) {
    return QStringLiteral("'%1' is not a valid decimal number").arg(text);
}

QString offTheGrid(const QString& text) {
    return QStringLiteral("'%1' is not a stack from 1.0 to 100.0 bb in steps of 0.1").arg(text);
}

} // namespace

class TestStackField : public QObject {
    Q_OBJECT
private slots:
    void readings_data();
    void readings();
};

void TestStackField::readings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("band");   // Push and Call
    QTest::addColumn<QString>("exact");  // tenths for the exact charts
    QTest::addColumn<double>("answers"); // big blinds, 0 for none
    QTest::newRow("whole") << "20"
                           << "20"
                           << "200" << 20.0;
    QTest::newRow("leading zeros") << "0020"
                                   << "20"
                                   << "200" << 20.0;
    QTest::newRow("plus sign") << "+7"
                               << "7"
                               << "70" << 7.0;
    QTest::newRow("decimal point") << "7.5" << notInteger("7.5") << "75" << 7.5;
    QTest::newRow("decimal comma") << "7,5" << notInteger("7,5") << "75" << 7.5;
    QTest::newRow("deeper than the exact charts") << "500"
                                                  << "500" << offTheGrid("500") << 500.0;
    QTest::newRow("decimal deeper than the exact charts")
        << "150.5" << notInteger("150.5") << offTheGrid("150.5") << 0.0;
    QTest::newRow("off the tenths") << "7.55" << notInteger("7.55") << offTheGrid("7.55") << 0.0;
    QTest::newRow("zero") << "0"
                          << "0" << offTheGrid("0") << 0.0;
    QTest::newRow("negative") << "-5"
                              << "-5" << offTheGrid("-5") << 0.0;
    QTest::newRow("blank before") << " 20" << notInteger(" 20") << "200" << 0.0;
    QTest::newRow("blank after") << "20 " << notInteger("20 ") << "200" << 0.0;
    QTest::newRow("blanks around a decimal") << " 7.5 " << notInteger(" 7.5 ") << "75" << 0.0;
    QTest::newRow("empty") << "" << notInteger("") << notDecimal("") << 0.0;
    QTest::newRow("letters") << "abc" << notInteger("abc") << notDecimal("abc") << 0.0;
    QTest::newRow("beyond 32 bits")
        << "2147483648" << notInteger("2147483648") << offTheGrid("2147483648") << 0.0;
}

void TestStackField::readings() {
    QFETCH(QString, text);
    const TypedStack typed(text);
    QTEST(outcome([&] { return typed.bandBigBlinds(); }), "band");
    QTEST(outcome([&] { return typed.exactTenths(); }), "exact");
    QTEST(typed.answerBigBlinds(), "answers");
}

QTEST_APPLESS_MAIN(TestStackField)
#include "test_stackfield.moc"
