// The window's persisted state: the in-memory storage file, the decoding of
// stored values, placement checks and writing.

#include "TestSupport.h"
#include "core/FormState.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;

namespace {

const QString kChart = QStringLiteral("FormMain\\cxImageChart_Properties");

} // namespace

class TestFormStorage : public QObject {
    Q_OBJECT
private slots:
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }
    void storedBooleans_data();
    void storedBooleans();
    void noFileRestoresNothing();
    void eachValueAlone_data();
    void eachValueAlone();
    void placementNeedsEveryCorner_data();
    void placementNeedsEveryCorner();
    void placementFitsScreens_data();
    void placementFitsScreens();
    void roundTripKeepsUnknownKeys();
    void flushCreatesTheFile();
    void readOnlyFileIsNeverWritten();
    void failedWriteIsSilentAndKeepsTheOldFile();
    void damagedFilesReadAsMissing_data();
    void damagedFilesReadAsMissing();
    void lastWriterWinsWholly();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path() const { return dir_->filePath("storage.cfg"); }
    RestoredFormState restore(const QByteArray& file) {
        rbtest::writeFile(path(), file);
        return readFormState(TAppIniStorage(path()));
    }
};

void TestFormStorage::storedBooleans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 unreadable
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"TRUE", 1},  {"true", 1},        {"Yes", 1}, {"yes", 1},   {"Y", 1},
                 {"y", 1},     {"1", 1},           {"-7", 1},  {"007", 1},   {"FALSE", 0},
                 {"false", 0}, {"No", 0},          {"n", 0},   {"0", 0},     {"000", 0},
                 {"", 0},      {"junk", -1},       {"T", -1},  {"yess", -1}, {"1.0", -1},
                 {"0x1", -1},  {"99999999999", -1}};
    for (const auto& c : cases)
        QTest::addRow("'%s'", c.text) << c.text << c.expected;
}

void TestFormStorage::storedBooleans() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<bool> value = parseStoredBool(text);
    QCOMPARE(value.has_value() ? int(*value) : -1, expected);
}

void TestFormStorage::noFileRestoresNothing() {
    const RestoredFormState state = readFormState(TAppIniStorage(path()));
    QVERIFY(!state.placement && !state.onTop && !state.pushText && !state.center &&
            !state.proportional && !state.stretch && !state.resize);
    QVERIFY(!QFile::exists(path()));
}

void TestFormStorage::eachValueAlone_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("present"); // the one part that is restored
    QTest::addColumn<QString>("value");
    QTest::newRow("on top") << QByteArray("[FormMain]\nCheckBoxOnTop_Checked=FALSE\n") << "onTop"
                            << "0";
    QTest::newRow("push text with letters")
        << QByteArray("[FormMain]\nEditPush_Text=35bb\n") << "pushText"
        << "35bb";
    QTest::newRow("empty push text") << QByteArray("[FormMain]\nEditPush_Text=\n") << "pushText"
                                     << "";
    QTest::newRow("resize") << QByteArray("[formmain]\ncheckboxresize_checked=yes\n") << "resize"
                            << "1";
    QTest::newRow("center") << QByteArray("[FormMain\\cxImageChart_Properties]\nCenter=0\n")
                            << "center"
                            << "0";
    QTest::newRow("proportional") << QByteArray(
                                         "[FormMain\\cxImageChart_Properties]\nProportional=N\n")
                                  << "proportional"
                                  << "0";
    QTest::newRow("stretch") << QByteArray("[FormMain\\cxImageChart_Properties]\nStretch=TRUE\n")
                             << "stretch"
                             << "1";
    QTest::newRow("junk on top is skipped")
        << QByteArray("[FormMain]\nCheckBoxOnTop_Checked=maybe\n") << ""
        << "";
    QTest::newRow("key in another section")
        << QByteArray("[Other]\nCheckBoxOnTop_Checked=FALSE\n") << ""
        << "";
}

void TestFormStorage::eachValueAlone() {
    QFETCH(QByteArray, file);
    QFETCH(QString, present);
    QFETCH(QString, value);
    const RestoredFormState s = restore(file);
    const auto shown = [](const auto& v) { return v ? QVariant(*v).toString() : QString(); };
    const QMap<QString, QString> parts{
        {"onTop", s.onTop ? QString::number(*s.onTop) : QString()},
        {"pushText", shown(s.pushText)},
        {"center", s.center ? QString::number(*s.center) : QString()},
        {"proportional", s.proportional ? QString::number(*s.proportional) : QString()},
        {"stretch", s.stretch ? QString::number(*s.stretch) : QString()},
        {"resize", s.resize ? QString::number(*s.resize) : QString()}};
    QVERIFY(!s.placement);
    QCOMPARE(bool(s.pushText), present == "pushText");
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (it.key() == present)
            QCOMPARE(it.value(), value);
        else if (it.key() != "pushText")
            QVERIFY2(it.value().isEmpty(), qPrintable(it.key()));
    }
}

void TestFormStorage::placementNeedsEveryCorner_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<int>("show");
    const QByteArray corners = "NormalLeft=10\nNormalTop=20\nNormalRight=660\nNormalBottom=450\n";
    QTest::newRow("all") << corners + "PixelsPerInch=96\nWindowState=Minimized\n" << true << 1;
    QTest::newRow("no state means normal") << corners + "PixelsPerInch=96\n" << true << 0;
    QTest::newRow("no resolution") << corners << false << 0;
    QTest::newRow("junk state") << corners + "PixelsPerInch=96\nWindowState=Huge\n" << false << 0;
    QTest::newRow("junk corner") << QByteArray("NormalLeft=x\nNormalTop=20\nNormalRight=660\n"
                                               "NormalBottom=450\nPixelsPerInch=96\n")
                                 << false << 0;
    QTest::newRow("empty rectangle") << QByteArray("NormalLeft=10\nNormalTop=20\nNormalRight=10\n"
                                                   "NormalBottom=450\nPixelsPerInch=96\n")
                                     << false << 0;
    QTest::newRow("extreme corners") << QByteArray("NormalLeft=-2147483648\nNormalTop=0\n"
                                                   "NormalRight=2147483647\nNormalBottom=10\n"
                                                   "PixelsPerInch=96\n")
                                     << false << 0;
}

void TestFormStorage::placementNeedsEveryCorner() {
    QFETCH(QByteArray, keys);
    QFETCH(bool, restored);
    const RestoredFormState s = restore("[FormMain]\n" + keys);
    QCOMPARE(bool(s.placement), restored);
    if (restored) {
        QCOMPARE(s.placement->normal, QRect(10, 20, 650, 430));
        QCOMPARE(s.placement->pixelsPerInch, 96);
        QTEST(int(s.placement->show), "show");
    }
}

void TestFormStorage::placementFitsScreens_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<bool>("fits");
    QTest::newRow("on the screen") << QRect(100, 100, 650, 420) << 96 << true;
    QTest::newRow("other resolution") << QRect(100, 100, 650, 420) << 120 << false;
    QTest::newRow("exactly the screen") << QRect(0, 0, 1920, 1080) << 96 << true;
    QTest::newRow("one pixel too wide") << QRect(0, 0, 1921, 1080) << 96 << false;
    QTest::newRow("left of every screen") << QRect(-700, 100, 650, 420) << 96 << false;
    QTest::newRow("across both screens") << QRect(1500, 100, 650, 420) << 96 << true;
    QTest::newRow("on the second screen") << QRect(2000, 100, 650, 420) << 96 << true;
    QTest::newRow("below the second screen") << QRect(2000, 900, 650, 420) << 96 << false;
}

void TestFormStorage::placementFitsScreens() {
    QFETCH(QRect, window);
    QFETCH(int, ppi);
    const QRect screens[] = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const WindowPlacement placement{WindowPlacement::Show::Normal, window, ppi};
    QTEST(rb::placementFitsScreens(placement, 96, screens), "fits");
}

void TestFormStorage::roundTripKeepsUnknownKeys() {
    rbtest::writeFile(path(), "; kept\n[Mine]\nColour=green\n\n[FormMain]\nFuture_Key=1\n"
                              "CheckBoxOnTop_Checked=TRUE\n");
    {
        TAppIniStorage storage(path());
        FormState state;
        state.placement = {WindowPlacement::Show::Maximized, QRect(5, 6, 700, 500), 96};
        state.onTop = false;
        state.pushText = "35";
        state.chartSettings.Stretch = true;
        state.resize = true;
        writeFormState(storage, state);
        QVERIFY(storage.Flush());
    }
    const TAppIniStorage reread(path());
    QCOMPARE(reread.ReadString("Mine", "Colour"), std::optional<QString>("green"));
    QCOMPARE(reread.ReadString("FormMain", "Future_Key"), std::optional<QString>("1"));
    QVERIFY(rbtest::readFile(path()).contains("; kept"));
    const RestoredFormState s = readFormState(reread);
    QCOMPARE(s.placement->normal, QRect(5, 6, 700, 500));
    QCOMPARE(s.placement->show, WindowPlacement::Show::Maximized);
    QCOMPARE(s.onTop, std::optional<bool>(false));
    QCOMPARE(s.pushText, std::optional<QString>("35"));
    QCOMPARE(s.center, std::optional<bool>(true));
    QCOMPARE(s.proportional, std::optional<bool>(true));
    QCOMPARE(s.stretch, std::optional<bool>(true));
    QCOMPARE(s.resize, std::optional<bool>(true));
    QVERIFY(rbtest::readFile(path()).contains("CheckBoxResize_Checked=TRUE"));
    QVERIFY(rbtest::readFile(path()).contains("[FormMain\\cxImageChart_Properties]"));
}

void TestFormStorage::flushCreatesTheFile() {
    TAppIniStorage storage(path());
    writeFormState(storage, FormState{});
    QVERIFY(storage.Flush());
    QVERIFY(rbtest::readFile(path()).contains("EditPush_Text=20\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"storage.cfg"});
}

void TestFormStorage::readOnlyFileIsNeverWritten() {
    const QByteArray before = "[FormMain]\nEditPush_Text=12\n";
    rbtest::writeFile(path(), before);
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadOther);
    TAppIniStorage storage(path());
    storage.WriteString("FormMain", "EditPush_Text", "99");
    QVERIFY(!storage.Flush());
    QCOMPARE(rbtest::readFile(path()), before);
}

void TestFormStorage::failedWriteIsSilentAndKeepsTheOldFile() {
    QDir(dir_->path()).mkdir("prog");
    const QString file = dir_->filePath("prog/storage.cfg");
    const QByteArray before = "[FormMain]\nEditPush_Text=12\n";
    rbtest::writeFile(file, before);
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(dir_->filePath("prog"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        rbtest::AsUnprivilegedUser nobody;
        TAppIniStorage storage(file);
        storage.WriteString("FormMain", "EditPush_Text", "99");
        QVERIFY(!storage.Flush());
    }
    QCOMPARE(rbtest::readFile(file), before);
}

void TestFormStorage::damagedFilesReadAsMissing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("pushRestored");
    QTest::newRow("truncated mid-line") << QByteArray("[FormMain]\nEditPush_Text=3") << true;
    QTest::newRow("truncated header") << QByteArray("[FormMa") << false;
    QTest::newRow("binary garbage")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[FormMain]\nEditPush_Text=1", 36) << false;
    QTest::newRow("invalid utf-8") << QByteArray("[FormMain]\nEditPush_Text=\xff\xfe\n") << false;
    QTest::newRow("cut inside a character")
        << QByteArray("[FormMain]\nEditPush_Text=3\nNormalTop=8\xef\xbb") << false;
    QTest::newRow("oversized") << QByteArray("[FormMain]\nEditPush_Text=1\n") +
                                      QByteArray(2 << 20, ';')
                               << false;
}

void TestFormStorage::damagedFilesReadAsMissing() {
    QFETCH(QByteArray, file);
    QFETCH(bool, pushRestored);
    const RestoredFormState s = restore(file);
    QCOMPARE(bool(s.pushText), pushRestored);
    QVERIFY(!s.placement);
}

void TestFormStorage::lastWriterWinsWholly() {
    // Two copies of the program on one folder, each with its own state.
    TAppIniStorage first(path());
    TAppIniStorage second(path());
    FormState a, b;
    a.pushText = "11";
    b.pushText = "22";
    writeFormState(first, a);
    writeFormState(second, b);
    QVERIFY(first.Flush());
    QVERIFY(second.Flush());
    const RestoredFormState s = readFormState(TAppIniStorage(path()));
    QCOMPARE(s.pushText, std::optional<QString>("22"));
    QCOMPARE(rbtest::readFile(path()).count("EditPush_Text"), 1);
}

QTEST_GUILESS_MAIN(TestFormStorage)
#include "test_formstorage.moc"
