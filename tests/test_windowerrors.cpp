// The program's error display and message boxes: the error box's text and
// title rules, the real boxes as the player sees them, and errors raised in
// event code that reach the application object instead of a handler.

#include "WindowTestSupport.h"
#include "core/Errors.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>

using namespace rbtest;

namespace {

// Checks how an error turns into a message box and what the player sees of it. The text and title
// rules are tested row by row through direct calls. Two tests replace the recorder with real
// boxes; there a polling object runs inside the box's own event loop, copies what it shows into a
// struct and presses OK, because the test's code is blocked until the box closes. That object
// therefore has to exist before the click or menu command that opens the box. The last test throws
// from event code and counts the boxes that the recorder receives.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    bool topmost = false;
    bool modal = false;
    QWidget* parent = nullptr;
};

// Answers the next modal message box: notes what it shows and presses OK.
// It looks for the box until its deadline, and never after it is gone.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(std::chrono::milliseconds timeout = std::chrono::seconds(10))
        : deadline_(timeout) {
        // The slot runs in the nested event loop of the open box, so it can answer while the test
        // is still inside the click that opened it.
        connect(&poll_, &QTimer::timeout, this, &BoxAnswerer::answer);
        poll_.start(10);
    }

    bool answered() const { return answered_; }
    // Holds only default values until answered() is true, so the tests check that first.
    const SeenBox& seen() const { return seen_; }

private:
    void answer() {
        // Null when no modal widget is open and also when the modal one is not a message box; both
        // count as "not yet".
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The deadline is looked at only when no box is found, so a box already open at a late
            // tick is still answered. After the stop, answered() stays false.
            if (deadline_.hasExpired())
                poll_.stop();
            return;
        }
        // One answerer serves one box: polling ends here, so a second box would not be pressed
        // away.
        poll_.stop();
        // The values are copied before the click, since the box may be gone once OK closes it.
        // They are matched to the fields of SeenBox by position, so both orders must change
        // together.
        seen_ = {box->icon(),
                 box->windowTitle(),
                 box->text(),
                 box->standardButtons(),
                 box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                 box->isModal(),
                 box->parentWidget()};
        answered_ = true;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }

    QTimer poll_;
    QDeadlineTimer deadline_;
    SeenBox seen_;
    bool answered_ = false;
};

// An object whose event code fails, as a widget's could.
class FailingReceiver : public QObject {
public:
    // Two event types throw, one an exception type from rb and one a plain standard exception. Any
    // other type takes the normal path and does not throw.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw rb::EPNGCouldNotLoadResource();
        if (event->type() == QEvent::Type(QEvent::User + 1))
            throw std::runtime_error("disk on fire");
        return QObject::event(event);
    }
};

} // namespace

class TestWindowErrors : public QObject {
    Q_OBJECT
private slots:
    void errorTextGetsAFullStop_data();
    void errorTextGetsAFullStop();
    void titleComesFromTheExecutableName_data();
    void titleComesFromTheExecutableName();
    void realErrorBoxShowsTheMessage();
    void realRestartBoxStaysOnTop();
    void errorInEventCodeIsShownAndTheProgramGoesOn();
};

void TestWindowErrors::errorTextGetsAFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Unable to write to /x/Rangebok.ini"
                            << "Unable to write to /x/Rangebok.ini.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation mark") << "Done!"
                                      << "Done!";
    QTest::newRow("closing parenthesis") << "(x)"
                                         << "(x)";
    QTest::newRow("quotation mark") << "'x'"
                                    << "'x'";
    QTest::newRow("double quotation mark") << "\"x\""
                                           << "\"x\"";
    QTest::newRow("blank") << "x "
                           << "x ";
    // This row and the next hold the limit from both sides: the hyphen is U+002D, the full stop
    // U+002E and the slash U+002F. Only the slash gains a full stop.
    QTest::newRow("hyphen, just below the full stop") << "x-"
                                                      << "x-";
    QTest::newRow("slash, just above the full stop") << "x/"
                                                     << "x/.";
    QTest::newRow("digit") << "x1"
                           << "x1.";
    // The last letter is far outside ASCII, so a rule that knew only Latin letters and digits
    // would fail here.
    QTest::newRow("Cyrillic") << "ошибка"
                              << "ошибка.";
    // There is no last character to look at, and no lone full stop may appear.
    QTest::newRow("empty") << ""
                           << "";
}

void TestWindowErrors::errorTextGetsAFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(rbapp::errorBoxText(message), shown);
}

void TestWindowErrors::titleComesFromTheExecutableName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("the program") << "/opt/rangebook/Rangebook"
                                 << "Rangebook";
    // The first letter stays and the rest becomes lower case: RANGEBOOK.EXE is cut to RANGEBOOK,
    // then shown as Rangebook.
    QTest::newRow("Windows, upper case") << "C:/Games/RANGEBOOK.EXE"
                                         << "Rangebook";
    // Cutting at the last dot instead would leave "Range.book".
    QTest::newRow("cut at the first dot") << "/x/RANGE.Book.exe"
                                          << "Range";
    QTest::newRow("first letter kept") << "/x/rangebook"
                                       << "rangebook";
    // The folder has to go before the dot is searched for; a cut at the first dot of the whole
    // path would leave "/x".
    QTest::newRow("a folder with dots") << "/x.y/Rb"
                                        << "Rb";
}

void TestWindowErrors::titleComesFromTheExecutableName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(rbapp::applicationTitleFor(path), title);
}

void TestWindowErrors::realErrorBoxShowsTheMessage() {
    WindowFixture fixture;
    rbapp::setBoxPresenter({}); // the real boxes
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    // One more than 2147483647, the largest signed 32-bit integer. The text is all digits, so it
    // is the range that makes it fail.
    w.EditPush->setText(QStringLiteral("2147483648"));
    const BoxAnswerer answerer;
    // Returns only after the box has closed, so the answer can be checked at once without waiting.
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QVERIFY(answerer.answered());
    const SeenBox& seen = answerer.seen();
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.text, QStringLiteral("'2147483648' is not a valid integer value."));
    // The title follows the running executable, which here is the test program itself.
    QCOMPARE(seen.title, QStringLiteral("test_windowerrors"));
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(seen.modal);
    QCOMPARE(seen.parent, &w);
    // The program goes on: the next press works.
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("99"));
    // A valid depth after the failed one: this press must draw a number and leave no box open.
    w.EditPush->setText(QStringLiteral("30"));
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QVERIFY(numberDrawn(w));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestWindowErrors::realRestartBoxStaysOnTop() {
    WindowFixture fixture;
    rbapp::setBoxPresenter({});
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    const BoxAnswerer answerer;
    w.mRussianLang->trigger();
    QVERIFY(answerer.answered());
    const SeenBox& seen = answerer.seen();
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.text, QStringLiteral("Перезапустите программу."));
    QCOMPARE(seen.title, QStringLiteral("Внимание"));
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(seen.topmost);
    QVERIFY(seen.modal);
    QCOMPARE(seen.parent, &w);
}

void TestWindowErrors::errorInEventCodeIsShownAndTheProgramGoesOn() {
    BoxRecorder recorder;
    FailingReceiver receiver;
    QEvent failing(QEvent::User);
    // False means that the event was not handled: the exception ended in the application object
    // and control came back here normally.
    QVERIFY(!QCoreApplication::sendEvent(&receiver, &failing));
    // The posted event takes the other way in, through the event queue. It is allocated with new
    // because the queue takes ownership and deletes it.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    QCOMPARE(recorder.boxes.size(), size_t(2));
    QCOMPARE(recorder.boxes[0].request.icon, rbapp::BoxIcon::Critical);
    QCOMPARE(recorder.boxes[0].request.text,
             QStringLiteral("The png image could not be loaded from the resource ID."));
    QCOMPARE(recorder.boxes[0].request.title, rbapp::applicationTitle());
    // The exception's text has no full stop; the box adds it by the same rule as in the rows
    // above.
    QCOMPARE(recorder.boxes[1].request.text, QStringLiteral("disk on fire."));
    // Events still flow.
    QEvent harmless(QEvent::Type(QEvent::User + 2));
    QCoreApplication::sendEvent(&receiver, &harmless);
    QCOMPARE(recorder.boxes.size(), size_t(2));
}

RB_WINDOW_TEST_MAIN(TestWindowErrors)
#include "test_windowerrors.moc"
