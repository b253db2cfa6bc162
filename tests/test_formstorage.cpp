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

// Drives the storage class and the form-state functions against real files. QtTest pairs a slot
// with the _data slot of the same name, runs it once per row, and QFETCH finds the columns by
// their quoted names, so names and types must agree on both sides.
class TestFormStorage : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and again before every data row. Replacing the pointer
    // deletes the previous folder with its contents, so each row starts with no storage.cfg at
    // all.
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
    void shortWriteIsSilentAndKeepsTheOldFile_data();
    void shortWriteIsSilentAndKeepsTheOldFile();
    void unusualFilesKeepEveryByte_data();
    void unusualFilesKeepEveryByte();
    void unreadableFileIsLeftAlone();
    void lastWriterWinsWholly();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path() const { return dir_->filePath("storage.cfg"); }
    // Decodes the given bytes as a starting program would: they go to disk first and are read back
    // through a new storage object. An earlier storage.cfg of the same test is replaced.
    RestoredFormState restore(const QByteArray& file) {
        rbtest::writeFile(path(), file);
        return readFormState(TAppIniStorage(path()));
    }
    // One run's end: the state saved into the file read from disk.
    bool save(const FormState& state) {
        // The storage is built from the file as it stands, which is how keys that FormState knows
        // nothing about get into the next write. The result is Flush's own, so false means the
        // state did not reach the disk.
        TAppIniStorage storage(path());
        writeFormState(storage, state);
        return storage.Flush();
    }
};

// The rows fix the accepted spellings: whole words or the single letters Y and N in either case,
// and decimal integers, where anything but zero is true. So "-7" is true and "000" false, while
// "1.0", "0x1" and 99999999999, which does not fit in 32 bits, are unreadable. An empty text
// counts as false, not as unreadable.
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
    // The quotes keep the row with the empty text recognisable in the test log.
    for (const auto& c : cases)
        QTest::addRow("'%s'", c.text) << c.text << c.expected;
}

void TestFormStorage::storedBooleans() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<bool> value = parseStoredBool(text);
    // Folds the three outcomes into one number, so that an unreadable text (-1) cannot pass for a
    // stored false (0).
    QCOMPARE(value.has_value() ? int(*value) : -1, expected);
}

void TestFormStorage::noFileRestoresNothing() {
    const RestoredFormState state = readFormState(TAppIniStorage(path()));
    QVERIFY(!state.placement && !state.onTop && !state.pushText && !state.center &&
            !state.proportional && !state.stretch && !state.resize);
    // Reading alone must leave no file behind.
    QVERIFY(!QFile::exists(path()));
}

// The "present" column holds a key of the map built in eachValueAlone, and an empty one means that
// nothing may be restored. Each file stores a single value, so a value decoded into the wrong part
// shows up as well.
void TestFormStorage::eachValueAlone_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("present"); // the one part that is restored
    QTest::addColumn<QString>("value");
    QTest::newRow("on top") << QByteArray("[FormMain]\nCheckBoxOnTop_Checked=FALSE\n") << "onTop"
                            << "0";
    QTest::newRow("push text with letters")
        << QByteArray("[FormMain]\nEditPush_Text=35bb\n") << "pushText"
        << "35bb";
    // An empty text is a stored value like any other and differs from a missing key. The map in
    // the test cannot tell the two apart, which is why presence is checked separately there.
    QTest::newRow("empty push text") << QByteArray("[FormMain]\nEditPush_Text=\n") << "pushText"
                                     << "";
    // Section and key are in lower case on purpose: names have to match regardless of case.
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
    QTest::newRow("all actions") << QByteArray("[FormMain]\nAllActions=TRUE\n") << "allActions"
                                 << "1";
    QTest::newRow("drill stacks") << QByteArray("[FormMain]\nDrillStacks=7.5-9.0\n")
                                  << "drillStacks"
                                  << "7.5-9.0";
    // An unreadable boolean leaves the part unset instead of turning it into false, so the caller
    // can keep its default.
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
    // Only for the text parts. The booleans go through QString::number, which gives "1" or "0" as
    // in the value column, where QVariant would give "true" or "false". An absent part becomes a
    // null string.
    const auto shown = [](const auto& v) { return v ? QVariant(*v).toString() : QString(); };
    const QMap<QString, QString> parts{
        {"onTop", s.onTop ? QString::number(*s.onTop) : QString()},
        {"pushText", shown(s.pushText)},
        {"center", s.center ? QString::number(*s.center) : QString()},
        {"proportional", s.proportional ? QString::number(*s.proportional) : QString()},
        {"stretch", s.stretch ? QString::number(*s.stretch) : QString()},
        {"resize", s.resize ? QString::number(*s.resize) : QString()},
        {"allActions", s.allActions ? QString::number(*s.allActions) : QString()},
        {"drillStacks", shown(s.drillStacks)}};
    QVERIFY(!s.placement);
    // Settles push text by presence, because QString compares null and empty as equal and the loop
    // below would accept one for the other.
    QCOMPARE(bool(s.pushText), present == "pushText");
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        // For the "resize" row, resize must read "1" and the other parts must be empty. In the
        // junk rows "present" matches no key, so every part has to be empty; push text is left out
        // here since the check above has covered it.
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
    // Right and bottom are exclusive edges: 660 - 10 gives the width 650 and 450 - 20 the height
    // 430, the rectangle the test expects.
    const QByteArray corners = "NormalLeft=10\nNormalTop=20\nNormalRight=660\nNormalBottom=450\n";
    QTest::newRow("all") << corners + "PixelsPerInch=96\nWindowState=Minimized\n" << true << 1;
    QTest::newRow("no state means normal") << corners + "PixelsPerInch=96\n" << true << 0;
    // Corners mean nothing without the resolution they were measured at, so the placement as a
    // whole is dropped.
    QTest::newRow("no resolution") << corners << false << 0;
    // A missing state falls back to normal, but one that cannot be read rejects the whole
    // placement.
    QTest::newRow("junk state") << corners + "PixelsPerInch=96\nWindowState=Huge\n" << false << 0;
    QTest::newRow("junk corner") << QByteArray("NormalLeft=x\nNormalTop=20\nNormalRight=660\n"
                                               "NormalBottom=450\nPixelsPerInch=96\n")
                                 << false << 0;
    // Left and right are both 10, so the width is 0 although every key is present and readable.
    QTest::newRow("empty rectangle") << QByteArray("NormalLeft=10\nNormalTop=20\nNormalRight=10\n"
                                                   "NormalBottom=450\nPixelsPerInch=96\n")
                                     << false << 0;
    // Each corner fits in an int, but the width does not: 2147483647 - (-2147483648) is
    // 4294967295. A plain int subtraction would overflow, so the decoder has to notice this before
    // it builds a QRect.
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
    // The "show" column is compared only for restored rows; in the others it is a filler.
    if (restored) {
        QCOMPARE(s.placement->normal, QRect(10, 20, 650, 430));
        QCOMPARE(s.placement->pixelsPerInch, 96);
        QTEST(int(s.placement->show), "show");
    }
}

// The screens are set up in the test: 1920 x 1080 at the origin and 1280 x 1024 to its right, both
// with their tops at 0. The rows probe the edges of that layout, including the step where the
// second screen is 56 pixels shorter.
void TestFormStorage::placementFitsScreens_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<bool>("fits");
    QTest::newRow("on the screen") << QRect(100, 100, 650, 420) << 96 << true;
    // The same rectangle as the row above; only the resolution differs from the 96 passed as the
    // current one, and that alone is enough to refuse it.
    QTest::newRow("other resolution") << QRect(100, 100, 650, 420) << 120 << false;
    QTest::newRow("exactly the screen") << QRect(0, 0, 1920, 1080) << 96 << true;
    QTest::newRow("in the corner at the design size") << QRect(0, 0, 634, 380) << 96 << true;
    QTest::newRow("frame's corner above the screen") << QRect(0, -1, 634, 380) << 96 << false;
    // The extra column, x = 1920, lies on the second screen, but that one ends at 1024, so the
    // window's lower right corner is on no screen.
    QTest::newRow("one pixel too wide") << QRect(0, 0, 1921, 1080) << 96 << false;
    QTest::newRow("left of every screen") << QRect(-700, 100, 650, 420) << 96 << false;
    // Spans x from 1500 to 2150 and so crosses the seam at 1920. A window need not fit within a
    // single screen.
    QTest::newRow("across both screens") << QRect(1500, 100, 650, 420) << 96 << true;
    QTest::newRow("on the second screen") << QRect(2000, 100, 650, 420) << 96 << true;
    // The bottom edge would be at 900 + 420 = 1320, below the 1024 of this screen.
    QTest::newRow("below the second screen") << QRect(2000, 900, 650, 420) << 96 << false;
}

void TestFormStorage::placementFitsScreens() {
    QFETCH(QRect, window);
    QFETCH(int, ppi);
    const QRect screens[] = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const WindowPlacement placement{WindowPlacement::Show::Normal, window, ppi};
    // The rb:: is required: inside this member function the plain name would find the test slot of
    // the same name, which hides the free function.
    QTEST(rb::placementFitsScreens(placement, 96, screens), "fits");
}

void TestFormStorage::roundTripKeepsUnknownKeys() {
    // The file mixes a comment, a foreign section and an unknown key within our own section, next
    // to a value that the save has to change from TRUE to false.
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
        state.allActions = true;
        writeFormState(storage, state);
        // Changes reach the disk only through Flush, so it must come before the file is read
        // again.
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
    // Center and proportional were never set above; they come back true because FormState's
    // defaults are written along with the rest.
    QCOMPARE(s.center, std::optional<bool>(true));
    QCOMPARE(s.proportional, std::optional<bool>(true));
    QCOMPARE(s.stretch, std::optional<bool>(true));
    QCOMPARE(s.resize, std::optional<bool>(true));
    QCOMPARE(s.allActions, std::optional<bool>(true));
    // The raw bytes are checked too, since the decoder accepts several spellings and would not
    // notice a change in the one that is written.
    QVERIFY(rbtest::readFile(path()).contains("CheckBoxResize_Checked=TRUE"));
    QVERIFY(rbtest::readFile(path()).contains("AllActions=TRUE"));
    QVERIFY(rbtest::readFile(path()).contains("[FormMain\\cxImageChart_Properties]"));
}

void TestFormStorage::flushCreatesTheFile() {
    TAppIniStorage storage(path());
    writeFormState(storage, FormState{});
    QVERIFY(storage.Flush());
    // 20 is the push text of a default FormState.
    QVERIFY(rbtest::readFile(path()).contains("EditPush_Text=20\n"));
    // Hidden files are listed as well, so that a temporary file left over from writing would be
    // found.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"storage.cfg"});
}

void TestFormStorage::readOnlyFileIsNeverWritten() {
    const QByteArray before = "[FormMain]\nEditPush_Text=12\n";
    rbtest::writeFile(path(), before);
    // Only the file loses its write permission; the folder stays writable, where a file could
    // still be replaced by renaming another over it. The refusal therefore has to come from the
    // file's own permissions.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadOther);
    TAppIniStorage storage(path());
    storage.WriteString("FormMain", "EditPush_Text", "99");
    QVERIFY(!storage.Flush());
    QCOMPARE(rbtest::readFile(path()), before);
}

void TestFormStorage::failedWriteIsSilentAndKeepsTheOldFile() {
    // The locked folder is a subfolder, so that the temporary folder itself stays writable for its
    // owner and can be cleaned up.
    QDir(dir_->path()).mkdir("prog");
    const QString file = dir_->filePath("prog/storage.cfg");
    const QByteArray before = "[FormMain]\nEditPush_Text=12\n";
    rbtest::writeFile(file, before);
    // A temporary folder is private to its owner. Other users need read and execute permission on
    // it to reach "prog" at all; without that the write would fail for the wrong reason.
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
    // With no write permission on the folder, nobody can create a file beside storage.cfg or
    // rename one over it.
    QFile::setPermissions(dir_->filePath("prog"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        // Permission bits do not hold root back, so the attempt is made as an ordinary user. The
        // block ends before the old content is compared, which limits the change of user to the
        // write.
        rbtest::AsUnprivilegedUser nobody;
        TAppIniStorage storage(file);
        storage.WriteString("FormMain", "EditPush_Text", "99");
        QVERIFY(!storage.Flush());
    }
    QCOMPARE(rbtest::readFile(file), before);
}

void TestFormStorage::shortWriteIsSilentAndKeepsTheOldFile_data() {
    QTest::addColumn<int>("foreignBytes"); // a comment another tool keeps in the file
    QTest::addColumn<int>("limit");
    // The program's own keys take some 400 bytes; a buffered file writes at 16 KiB.
    QTest::newRow("small file, cut") << 0 << 100;
    QTest::newRow("small file, nothing fits") << 0 << 0;
    // The limit equals one full buffer, so the first block fits exactly and the failure appears
    // only with what follows. A writer that checked just its first write would miss it.
    QTest::newRow("16 KiB comment, cut at 16 KiB") << 16384 << 16384;
    QTest::newRow("40 KiB file, cut at 20 KiB") << 40000 << 20000;
}

void TestFormStorage::shortWriteIsSilentAndKeepsTheOldFile() {
    if (!rbtest::FileSizeLimit::kSupported)
        QSKIP("no file-size limit on this system");
    QFETCH(int, foreignBytes);
    QFETCH(int, limit);
    const QByteArray before =
        "; " + QByteArray(foreignBytes, 'x') + "\n[FormMain]\nEditPush_Text=12\n";
    // Must come before the limit is set: with 40000 foreign bytes the old file alone is 40031
    // bytes long, twice the limit of that row.
    rbtest::writeFile(path(), before);
    FormState state;
    state.pushText = "99";
    bool written = true;
    {
        // The limit lasts only for this block. The checks come after it because a failing one
        // prints, and the test log may itself be a file.
        const rbtest::FileSizeLimit full(limit);
        written = save(state);
    }
    QVERIFY(!written);
    QCOMPARE(rbtest::readFile(path()), before);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"storage.cfg"});
}

// The foreign column is searched for in the saved file as raw bytes, so decoding and encoding
// again with replacement characters would fail. Where our own section is present, only the parts
// that are not ours are listed, since the push text changes to 35.
void TestFormStorage::unusualFilesKeepEveryByte_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("pushText");   // as restored; null: not restored
    QTest::addColumn<QByteArray>("foreign"); // bytes that must survive the run as they are
    const QByteArray ours = "[FormMain]\nEditPush_Text=12\nCheckBoxOnTop_Checked=FALSE\n";
    QTest::newRow("Latin-1 byte in a foreign key")
        << "[Other]\nCaf\xe9=1\n\n" + ours << "12" << QByteArray("[Other]\nCaf\xe9=1\n");
    QTest::newRow("Latin-1 byte in a foreign section")
        << ours + "[R\xe9glages]\nA=b\n"
        << "12" << QByteArray("[R\xe9glages]\nA=b\n");
    // The length is given because the bytes contain NULs, at which a plain string literal would
    // end; 18 counts up to and including the last line feed.
    QTest::newRow("NUL bytes in a foreign value")
        << ours + QByteArray("[Other]\nBlob=a\0b\0\n", 18) << "12"
        << QByteArray("[Other]\nBlob=a\0b\0\n", 18);
    // 2 << 20 is 2097152, a value of 2 MiB on a single line.
    QTest::newRow("larger than 1 MiB") << ours + "[Other]\nBig=" + QByteArray(2 << 20, 'z') + "\n"
                                       << "12"
                                       << "[Other]\nBig=" + QByteArray(2 << 20, 'z') + "\n";
    // Our value cannot be decoded and is not restored, but the damage stays local: the unknown key
    // beside it must survive with its own invalid bytes.
    QTest::newRow("invalid UTF-8 in our own value")
        << QByteArray("[FormMain]\nEditPush_Text=\xff\xfe\nMine=\xe9t\xe9\n") << QString()
        << QByteArray("Mine=\xe9t\xe9\n");
    // The file ends after two bytes of a three-byte UTF-8 character. The push text before it is
    // still read, and the incomplete character must be neither dropped nor completed.
    QTest::newRow("cut inside a character")
        << QByteArray("[FormMain]\nEditPush_Text=3\nMine=8\xef\xbb") << "3"
        << QByteArray("Mine=8\xef\xbb");
    QTest::newRow("binary garbage hides the header")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[FormMain]\nEditPush_Text=1", 36) << QString()
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[FormMain]\nEditPush_Text=1", 36);
    QTest::newRow("truncated header")
        << QByteArray("[FormMa") << QString() << QByteArray("[FormMa");
    // Without the closing bracket the line opens no section, so the key below it belongs to nobody
    // and is neither read nor changed.
    QTest::newRow("header without ]")
        << QByteArray("; mine\n[FormMain\nEditPush_Text=5\n") << QString()
        << QByteArray("; mine\n[FormMain\nEditPush_Text=5\n");
    QTest::newRow("truncated mid-line") << QByteArray("[Other]\nA=1\n[FormMain]\nEditPush_Text=3")
                                        << "3" << QByteArray("[Other]\nA=1\n");
    // The foreign text is expected in UTF-16 again, so the file must be written back in the
    // encoding it came in. mid(2) takes off the two bytes of the byte-order mark, leaving only the
    // text to search for.
    QTest::newRow("UTF-16 with a byte-order mark")
        << rbtest::utf16File("[Other]\r\nA=é\r\n" + QString::fromLatin1(ours)) << "12"
        << rbtest::utf16File("[Other]\r\nA=é\r\n").mid(2);
}

void TestFormStorage::unusualFilesKeepEveryByte() {
    QFETCH(QByteArray, file);
    QFETCH(QString, pushText);
    QFETCH(QByteArray, foreign);
    const RestoredFormState restored = restore(file);
    QCOMPARE(restored.pushText.value_or(QString()), pushText);
    // Needed besides the comparison above, where a missing push text and an empty one look the
    // same. A null string in the row stands for missing.
    QCOMPARE(restored.pushText.has_value(), !pushText.isNull());
    FormState state;
    state.pushText = "35";
    state.placement = {WindowPlacement::Show::Normal, QRect(0, 0, 634, 380), 96};
    QVERIFY(save(state));
    const QByteArray first = rbtest::readFile(path());
    // On failure the start of the file is shown percent-encoded, which keeps NULs and invalid
    // bytes visible; 300 bytes are enough, as one row is over 2 MiB.
    QVERIFY2(first.contains(foreign), first.left(300).toPercentEncoding().constData());
    const RestoredFormState reread = readFormState(TAppIniStorage(path()));
    QCOMPARE(reread.pushText, std::optional<QString>("35"));
    QVERIFY(reread.placement);
    QCOMPARE(reread.placement->normal, state.placement.normal);
    // A second run without a change leaves the same bytes.
    QVERIFY(save(state));
    // Guards against slow growth, such as a blank line or a repeated section added by each run.
    QCOMPARE(rbtest::readFile(path()), first);
}

void TestFormStorage::unreadableFileIsLeftAlone() {
    QDir(dir_->path()).mkdir("prog");
    const QString file = dir_->filePath("prog/storage.cfg");
    const QByteArray before = "[FormMain]\nEditPush_Text=12\n";
    rbtest::writeFile(file, before);
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Both folders are open to everyone, so creating and renaming files there would succeed. Only
    // the storage's own refusal can keep the file as it was.
    QFile::setPermissions(dir_->path(), all);
    QFile::setPermissions(dir_->filePath("prog"), all);
    // Writable, but not readable: what it holds is unknown, so it is not ours to replace.
    QFile::setPermissions(file, QFile::WriteOwner | QFile::WriteOther);
    {
        rbtest::AsUnprivilegedUser nobody;
        TAppIniStorage storage(file);
        // A failed read looks like a missing key to the caller; the storage itself has to remember
        // the difference and refuse in Flush.
        QVERIFY(!storage.ReadString("FormMain", "EditPush_Text"));
        writeFormState(storage, FormState{});
        QVERIFY(!storage.Flush());
    }
    // The owner needs read permission back before the content can be compared.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(rbtest::readFile(file), before);
    QCOMPARE(QDir(dir_->filePath("prog")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"storage.cfg"});
}

void TestFormStorage::lastWriterWinsWholly() {
    // Two copies of the program on one folder, each with its own state.
    TAppIniStorage first(path());
    // Both storages exist before either one flushes, so the second knows nothing of the first
    // one's values.
    TAppIniStorage second(path());
    FormState a, b;
    a.pushText = "11";
    b.pushText = "22";
    writeFormState(first, a);
    writeFormState(second, b);
    QVERIFY(first.Flush());
    // The order of the two flushes decides the outcome: 22 stays and 11 is gone.
    QVERIFY(second.Flush());
    const RestoredFormState s = readFormState(TAppIniStorage(path()));
    QCOMPARE(s.pushText, std::optional<QString>("22"));
    // The key appears once, so the later write replaced the earlier one instead of adding to it.
    QCOMPARE(rbtest::readFile(path()).count("EditPush_Text"), 1);
}

// Creates only a QCoreApplication, so these tests run without a display; QRect comes from QtCore
// and needs none.
QTEST_GUILESS_MAIN(TestFormStorage)
#include "test_formstorage.moc"
