// The window's state from one run to the next, through the real window: a
// "run" builds the window over a program folder, shows it (restoring),
// lets the test act, closes it (saving) and destroys it (writing the file).

#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>

#include <functional>

using rbtest::readFile;
using rbtest::writeFile;

namespace {

// Each test prepares a state file, runs the window over it and checks two things: what the window
// restored and what it wrote back. The snapshot is filled right after showing and before the
// test's own action, so it holds the restored state and never the changes made during that run;
// those are seen by a second run or in the file. The file may be read only after run has returned,
// since it is written when the window is destroyed.
struct Seen {
    bool onTop = false;
    bool onTopBox = false;
    QString pushText;
    bool resizeBox = false;
    rb::FitSettings chart;
    QRect geometry; // the window's own area
    QRect frame;    // with the frame around it
    bool minimized = false;
};

} // namespace

class TestWindowState : public QObject {
    Q_OBJECT
private slots:
    void init();
    void noFileGivesTheDesignStateAndCreatesTheFile();
    void restoresStoredOptions_data();
    void restoresStoredOptions();
    void unknownKeysAndSectionsSurvive();
    void placement_data();
    void placement();
    void cornerAtTheDesignSizeIsAPlaceLikeAnyOther();
    void foreignBytesSurviveEveryRun_data();
    void foreignBytesSurviveEveryRun();
    void minimisedAtCloseComesBackMinimised();
    void readOnlyFileIsUnchanged();
    void damagedFilesNeverCrash_data();
    void damagedFilesNeverCrash();
    void optionsSetByThePlayerComeBack();

private:
    QString storagePath() const { return dir_->filePath("storage.cfg"); }
    // One run of the program; `during` acts on the shown window.
    Seen run(const std::function<void(TFormMain&)>& during = {});

    // Replaced before each test row, which also removes the old folder, so no state file leaks
    // from row to row. Runs within one row share the folder, and that is how one run's state
    // reaches the next.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<rbtest::BoxRecorder> boxes_;
};

// Qt Test calls this before every test function and every data row. The notes file is put in place
// here, so it is the one file a folder holds before the first run.
void TestWindowState::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    boxes_ = std::make_unique<rbtest::BoxRecorder>();
    writeFile(dir_->filePath("Rangebok.ini"), rbtest::notesFileText(rbtest::kEnglish));
}

Seen TestWindowState::run(const std::function<void(TFormMain&)>& during) {
    Seen seen;
    auto window = std::make_unique<TFormMain>(dir_->path());
    window->show();
    // Lets the events of showing be handled before flags, sizes and the minimised state are read.
    QCoreApplication::processEvents();
    seen.onTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.onTopBox = window->CheckBoxOnTop->isChecked();
    seen.pushText = window->EditPush->text();
    seen.resizeBox = window->CheckBoxResize->isChecked();
    seen.chart = window->cxImageChart->Properties();
    seen.geometry = window->geometry();
    seen.frame = window->frameGeometry();
    seen.minimized = window->isMinimized();
    // Comes after the last reading on purpose; an empty function, the default, is skipped.
    if (during)
        during(*window);
    window->close();
    // Destroyed before returning, not at the end of the scope by chance: callers read the state
    // file next and need it complete.
    window.reset();
    return seen;
}

void TestWindowState::noFileGivesTheDesignStateAndCreatesTheFile() {
    const Seen seen = run();
    QVERIFY(seen.onTop && seen.onTopBox);
    QCOMPARE(seen.pushText, QString("20"));
    QVERIFY(!seen.resizeBox);
    QVERIFY(seen.chart.Center && seen.chart.Proportional && !seen.chart.Stretch);
    const QByteArray file = readFile(storagePath());
    for (const char* line : {"[FormMain]", "CheckBoxOnTop_Checked=TRUE", "EditPush_Text=20",
                             "CheckBoxResize_Checked=FALSE", "[FormMain\\cxImageChart_Properties]",
                             "Center=TRUE", "Proportional=TRUE", "Stretch=FALSE"})
        QVERIFY2(file.contains(line), line);
    // Nothing is left beside the program but its notes and its state.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Rangebok.ini", "storage.cfg"}));
}

void TestWindowState::restoresStoredOptions_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<QString>("pushText");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    const QByteArray chart = "[FormMain\\cxImageChart_Properties]\n";
    QTest::newRow("on top off") << QByteArray("[FormMain]\nCheckBoxOnTop_Checked=FALSE\n") << false
                                << "20" << false << false << true;
    QTest::newRow("on top on") << QByteArray("[FormMain]\nCheckBoxOnTop_Checked=TRUE\n") << true
                               << "20" << false << false << true;
    // On is written in several ways: a word for yes or true, its first letter for yes, or a number
    // other than zero, in any letter case.
    for (const char* word : {"yes", "Y", "1", "tRuE", "-3"})
        QTest::addRow("on top '%s'", word)
            << "[FormMain]\nCheckBoxOnTop_Checked=" + QByteArray(word) + "\n"
            << true << "20" << false << false << true;
    // An empty value belongs to the words for off, unlike junk such as "perhaps", which leaves the
    // default on.
    for (const char* word : {"no", "n", "0", "False", ""})
        QTest::addRow("off by '%s'", word)
            << "[FormMain]\nCheckBoxOnTop_Checked=" + QByteArray(word) + "\n"
            << false << "20" << false << false << true;
    QTest::newRow("junk leaves on top") << QByteArray("[FormMain]\nCheckBoxOnTop_Checked=perhaps\n")
                                        << true << "20" << false << false << true;
    // A stored text is restored as it stands, even with characters that typing into the field
    // would refuse.
    QTest::newRow("push text unchanged") << QByteArray("[FormMain]\nEditPush_Text=35bb!\n") << true
                                         << "35bb!" << false << false << true;
    // A key with an empty value is not a missing key: the field ends up empty and does not fall
    // back to 20.
    QTest::newRow("empty push text")
        << QByteArray("[FormMain]\nEditPush_Text=\n") << true << "" << false << false << true;
    // Both settings are in the file and disagree. The ticked box wins, because its effect comes
    // after the picture settings were read; in the other order Stretch would end as FALSE.
    QTest::newRow("resize on sets stretch after the picture settings")
        << "[FormMain]\nCheckBoxResize_Checked=TRUE\n" + chart + "Stretch=FALSE\n"
        << true << "20" << true << true << true;
    // The link goes one way: a stored Stretch turns stretching on but does not tick the resize
    // box.
    QTest::newRow("stretch alone") << chart + "Stretch=TRUE\n"
                                   << true << "20" << false << true << true;
    QTest::newRow("center alone") << chart + "Center=FALSE\n"
                                  << true << "20" << false << false << false;
    // The bad value comes after a good one in the same section, and the good one must still count.
    QTest::newRow("junk stretch skips only itself") << chart + "Center=FALSE\nStretch=maybe\n"
                                                    << true << "20" << false << false << false;
    QTest::newRow("keys in other letter case")
        << QByteArray("[formmain]\ncheckboxontop_checked=false\neditpush_text=7\n") << false << "7"
        << false << false << true;
}

void TestWindowState::restoresStoredOptions() {
    QFETCH(QByteArray, file);
    writeFile(storagePath(), file);
    const Seen seen = run();
    QTEST(seen.onTop, "onTop");
    // The box is held against the same column as the window flag, so the two cannot drift apart.
    QTEST(seen.onTopBox, "onTop");
    QTEST(seen.pushText, "pushText");
    QTEST(seen.resizeBox, "resize");
    QTEST(seen.chart.Stretch, "stretch");
    QTEST(seen.chart.Center, "center");
    // No row stores this setting, so it must keep its default whatever else the file says.
    QVERIFY(seen.chart.Proportional);
}

void TestWindowState::unknownKeysAndSectionsSurvive() {
    writeFile(storagePath(), "; written by hand\n[Other]\nKey=kept value\n\n[FormMain]\n"
                             "SomethingNew=42\nEditPush_Text=12\n");
    // The snapshot is not needed; saving at the end of the run is what could lose the foreign
    // lines.
    run();
    const QByteArray file = readFile(storagePath());
    QVERIFY(file.contains("; written by hand"));
    QVERIFY(file.contains("[Other]\nKey=kept value"));
    QVERIFY(file.contains("SomethingNew=42"));
    QVERIFY(file.contains("EditPush_Text=12"));
}

void TestWindowState::placement_data() {
    QTest::addColumn<QByteArray>("placement");
    QTest::addColumn<bool>("applied");
    // Taken from the screen the test runs on, so the matching row matches on any display; adding
    // 24 makes a resolution that surely differs, such as 120 on a screen of 96.
    const int ppi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    // Right and bottom are edges, not sizes: 740 - 40 gives a width of 700 and 530 - 30 a height
    // of 500.
    const QByteArray corners = "NormalLeft=40\nNormalTop=30\nNormalRight=740\nNormalBottom=530\n";
    QTest::newRow("same resolution, on the screen")
        << corners + "PixelsPerInch=" + QByteArray::number(ppi) + "\n"
        << true;
    QTest::newRow("another resolution")
        << corners + "PixelsPerInch=" + QByteArray::number(ppi + 24) + "\n"
        << false;
    // The width is again 700, from -5000 to -4300, so only the position can be the reason to
    // refuse it.
    QTest::newRow("off every screen")
        << "NormalLeft=-5000\nNormalTop=30\nNormalRight=-4300\nNormalBottom=530\nPixelsPerInch=" +
               QByteArray::number(ppi) + "\n"
        << false;
    // The top left corner is fine here; the far corner alone must be enough to refuse the
    // placement.
    QTest::newRow("bottom right off the screen")
        << "NormalLeft=40\nNormalTop=30\nNormalRight=40000\nNormalBottom=530\nPixelsPerInch=" +
               QByteArray::number(ppi) + "\n"
        << false;
}

void TestWindowState::placement() {
    QFETCH(QByteArray, placement);
    QFETCH(bool, applied);
    // The options follow the placement in the same section, so a refused placement must not end
    // the reading early.
    writeFile(storagePath(),
              "[FormMain]\n" + placement + "CheckBoxOnTop_Checked=FALSE\nEditPush_Text=9\n");
    const Seen seen = run();
    // The stored corner is the frame's.
    if (applied)
        QCOMPARE(QRect(seen.frame.topLeft(), seen.geometry.size()), QRect(40, 30, 700, 500));
    else
        QVERIFY2(seen.geometry.size() != QSize(700, 500),
                 qPrintable(QString::number(seen.geometry.width())));
    // The options are restored either way.
    QVERIFY(!seen.onTop);
    QCOMPARE(seen.pushText, QString("9"));
}

void TestWindowState::cornerAtTheDesignSizeIsAPlaceLikeAnyOther() {
    // The first run, without a state file, only tells the design size. It leaves a file behind,
    // which the next step overwrites.
    const QSize design = run().geometry.size();
    const int ppi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    writeFile(storagePath(), QString("[FormMain]\nNormalLeft=0\nNormalTop=0\nNormalRight=%1\n"
                                     "NormalBottom=%2\nPixelsPerInch=%3\n")
                                 .arg(design.width())
                                 .arg(design.height())
                                 .arg(ppi)
                                 .toLatin1());
    const Seen seen = run();
    QCOMPARE(seen.frame.topLeft(), QPoint(0, 0));
    QCOMPARE(seen.geometry.size(), design);
    const QByteArray saved = readFile(storagePath());
    // Zero corners must not be taken for "nothing stored": they are applied and then saved again
    // as zeros.
    QVERIFY2(saved.contains("NormalLeft=0\nNormalTop=0\n"), saved.constData());
}

void TestWindowState::foreignBytesSurviveEveryRun_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("foreign"); // kept byte for byte
    QTest::addColumn<bool>("onTop");
    const QByteArray ours = "[FormMain]\nCheckBoxOnTop_Checked=FALSE\n";
    // The byte E9 alone is not valid UTF-8, so reading and writing the file as such text would
    // change it.
    const QByteArray latin1 = "[Other]\nCaf\xe9=1\n\n";
    // The length is given because a plain C string would end at the NUL: 8 bytes of header, 5 of
    // key and equals sign, the NUL and the line break make 15.
    const QByteArray nul("[Other]\nBlob=\0\n", 15);
    // Without the bracket this is no section header, so the key under it is not the program's and
    // on top keeps its default.
    const QByteArray unclosed = "[FormMain\nCheckBoxOnTop_Checked=FALSE\n";
    QTest::newRow("Latin-1 byte in a foreign key") << latin1 + ours << latin1 << false;
    QTest::newRow("NUL byte in a foreign value") << ours + nul << nul << false;
    QTest::newRow("header without ]") << unclosed << unclosed << true;
}

void TestWindowState::foreignBytesSurviveEveryRun() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, foreign);
    QFETCH(bool, onTop);
    writeFile(storagePath(), file);
    QCOMPARE(run().onTop, onTop);
    const QByteArray first = readFile(storagePath());
    QVERIFY2(first.contains(foreign), first.constData());
    // A second run without a change leaves the same bytes.
    QCOMPARE(run().onTop, onTop);
    // Compared with the file after the first run, not with the input, because the first run may
    // add the program's own keys.
    QCOMPARE(readFile(storagePath()), first);
}

void TestWindowState::minimisedAtCloseComesBackMinimised() {
    // Minimised only after the snapshot, so this run's result says nothing about it; the file and
    // the next run do.
    run([](TFormMain& w) { w.showMinimized(); });
    QVERIFY(readFile(storagePath()).contains("WindowState=Minimized"));
    QVERIFY(run().minimized);
}

void TestWindowState::readOnlyFileIsUnchanged() {
    const QByteArray before = "[FormMain]\nEditPush_Text=12\n";
    writeFile(storagePath(), before);
    QFile::setPermissions(storagePath(), QFile::ReadOwner | QFile::ReadOther);
    // The snapshot still reads 12, as the 44 is set afterwards. The change gives the window
    // something new to save, which makes the unchanged file mean something.
    const Seen seen = run([](TFormMain& w) { w.EditPush->setText("44"); });
    QCOMPARE(seen.pushText, QString("12"));
    QCOMPARE(readFile(storagePath()), before);
}

void TestWindowState::damagedFilesNeverCrash_data() {
    QTest::addColumn<QByteArray>("file");
    // The value is cut to "FAL", which is no word for off, so on top keeps its default.
    QTest::newRow("truncated") << QByteArray("[FormMain]\nCheckBoxOnTop_Checked=FAL");
    // The literal is split after the first byte because the E would otherwise be read as another
    // hex digit, and the length carries the data past its NUL bytes.
    QTest::newRow("binary garbage")
        << QByteArray("\x7f"
                      "ELF\x02\x01\x01\0\0\0[FormMain]\nEditPush_Text=5\n",
                      36);
    // The left edge does not fit into 32 bits and the right one is the largest value that does;
    // the width check below fails if such numbers reach the window.
    QTest::newRow("huge numbers") << QByteArray("[FormMain]\nNormalLeft=99999999999\nNormalTop=-1\n"
                                                "NormalRight=2147483647\nNormalBottom=2147483647\n"
                                                "PixelsPerInch=96\n");
    QTest::newRow("section without end") << QByteArray("[FormMain\nEditPush_Text=5\n");
}

void TestWindowState::damagedFilesNeverCrash() {
    QFETCH(QByteArray, file);
    writeFile(storagePath(), file);
    const Seen seen = run();
    // No row holds a readable value for off, so each must end with the default.
    QVERIFY(seen.onTop);
    QVERIFY(seen.geometry.width() < 10000);
    // The program's own keys are written at the end of the run.
    QVERIFY(readFile(storagePath()).contains("EditPush_Text="));
}

void TestWindowState::optionsSetByThePlayerComeBack() {
    run([](TFormMain& w) {
        // Clicked near the left edge, where the tick box sits, because a check box ignores clicks
        // beside its box and label. The same holds for the second box below.
        QTest::mouseClick(w.CheckBoxOnTop, Qt::LeftButton, {},
                          QPoint(8, w.CheckBoxOnTop->height() / 2));
        // The flag must change at once, not only in the next run. A failure here leaves only the
        // lambda; run still closes the window and saves.
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Selecting the old text makes the typed 35 replace the 20 instead of joining it.
        w.EditPush->selectAll();
        QTest::keyClicks(w.EditPush, "35");
        QTest::mouseClick(w.CheckBoxResize, Qt::LeftButton, {},
                          QPoint(8, w.CheckBoxResize->height() / 2));
    });
    const Seen seen = run();
    QVERIFY(!seen.onTop);
    QVERIFY(!seen.onTopBox);
    QCOMPARE(seen.pushText, QString("35"));
    QVERIFY(seen.resizeBox);
    // Only the resize box was clicked, so stretching is on here as its consequence.
    QVERIFY(seen.chart.Stretch);
}

RB_WINDOW_TEST_MAIN(TestWindowState)
#include "test_windowstate.moc"
