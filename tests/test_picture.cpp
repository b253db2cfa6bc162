// Loading a chart picture by name into a picture target, and where the
// picture area draws a picture by its display settings.

#include "TestSupport.h"
#include "core/ChartFit.h"
#include "core/Errors.h"
#include "engine/PngDecoder.h"
#include "engine/uRangebookObject.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;

namespace {

// Follows a chart picture from its name to its place on the screen. LoadPngFromRes() finds the
// named resource and hands the decoded image to an IPictureTarget, decodePng() turns bytes into an
// image or a null one, and fitPicture() works out the rectangle to draw in. RecordingTarget takes
// the place of the picture area: it keeps the last image and counts the calls, so a test can tell
// a picture left alone from the same picture handed over again. The resource TINY_CHART must be
// linked into the test.
struct RecordingTarget : IPictureTarget {
    QImage picture;
    int calls = 0;
    void setPicture(const QImage& p) override {
        picture = p;
        ++calls;
    }
};

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void loadsByWholeName();
    void emptyNameDoesNothing();
    void failuresKeepThePicture_data();
    void failuresKeepThePicture();
    void decodesByTransparency_data();
    void decodesByTransparency();
    void rejectsWhatIsNotAPicture_data();
    void rejectsWhatIsNotAPicture();
    void fitRules_data();
    void fitRules();

private:
    // A folder for the engines to be built over, shared by the slots and removed together with the
    // test object.
    QTemporaryDir dir_;
};

void TestPicture::loadsByWholeName() {
    const TPockerObject engine(dir_.path());
    RecordingTarget target;
    engine.LoadPngFromRes(target, "TINY_CHART");
    QCOMPARE(target.picture.size(), QSize(3, 2));
    // Opposite corners of the 3 by 2 picture are checked, so one that is mirrored or turned upside
    // down fails.
    QCOMPARE(target.picture.pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(target.picture.pixelColor(2, 1), QColor(0, 0, 255));
    // The same name again decodes and hands over the picture again.
    engine.LoadPngFromRes(target, "TINY_CHART");
    QCOMPARE(target.calls, 2);
}

// An empty name is a case of its own: it does not throw as an unknown name does, and it does not
// clear the target.
void TestPicture::emptyNameDoesNothing() {
    const TPockerObject engine(dir_.path());
    RecordingTarget target;
    engine.LoadPngFromRes(target, QString());
    QCOMPARE(target.calls, 0);
    QVERIFY(target.picture.isNull());
}

// Names are matched whole and by exact case, without any path. Each row must end in the same
// exception with the same message, whatever the reason for the failure.
void TestPicture::failuresKeepThePicture_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "C1_RFI_XX";
    QTest::newRow("part of a name") << "TINY";
    QTest::newRow("small letters") << "tiny_chart";
    QTest::newRow("not a png") << "BROKEN_CHART";
    QTest::newRow("a path") << "../charts/TINY_CHART";
    QTest::newRow("with the folder") << ":/charts/TINY_CHART";
}

void TestPicture::failuresKeepThePicture() {
    QFETCH(QString, name);
    const TPockerObject engine(dir_.path());
    RecordingTarget target;
    // A good picture is loaded first, so that there is something to lose. The count staying at 1
    // then shows that the failed load did not touch the target at all.
    engine.LoadPngFromRes(target, "TINY_CHART");
    RB_VERIFY_THROWS(EPNGCouldNotLoadResource, error, engine.LoadPngFromRes(target, name));
    QCOMPARE(error->message(), QString("The png image could not be loaded from the resource ID."));
    QCOMPARE(target.calls, 1);
    QCOMPARE(target.picture.size(), QSize(3, 2));
}

namespace {

// The buffer writes into bytes through a pointer, so bytes has to be declared first and outlive
// it.
QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The format follows the pixels and not the channels of the file: an alpha channel that is opaque
// everywhere still gives RGB32, and one translucent pixel is enough for ARGB32.
void TestPicture::decodesByTransparency_data() {
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("format");
    QImage opaque(7, 5, QImage::Format_ARGB32);
    opaque.fill(QColor(10, 200, 30));
    QImage seeThrough = opaque;
    // The translucent pixel is the very last of the 7 by 5 image, so a scan that ends early would
    // miss it.
    seeThrough.setPixelColor(6, 4, QColor(10, 200, 30, 128));
    QImage noAlpha(7, 5, QImage::Format_RGB32);
    noAlpha.fill(QColor(10, 200, 30));
    QTest::newRow("opaque with alpha channel") << opaque << int(QImage::Format_RGB32);
    QTest::newRow("one translucent pixel") << seeThrough << int(QImage::Format_ARGB32);
    QTest::newRow("no alpha channel") << noAlpha << int(QImage::Format_RGB32);
}

void TestPicture::decodesByTransparency() {
    QFETCH(QImage, source);
    const QImage decoded = decodePng(encodePng(source));
    QTEST(int(decoded.format()), "format");
    QCOMPARE(decoded.size(), source.size());
    QCOMPARE(decoded.pixelColor(0, 0), QColor(10, 200, 30));
    // Compared with the source and not with a fixed colour, because in the translucent row the
    // alpha of 128 must survive too.
    QCOMPARE(decoded.pixelColor(6, 4), source.pixelColor(6, 4));
}

void TestPicture::rejectsWhatIsNotAPicture_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A valid PNG, 9000 pixels wide and one high, so its width alone is the reason to refuse it.
    QImage tooWide(9000, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::white);
    const QByteArray good = encodePng(QImage(4, 4, QImage::Format_RGB32));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a png") << QByteArray("GIF89a........");
    // The first half still begins like a PNG, so the decoder has to notice the missing end.
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("wider than any chart") << encodePng(tooWide);
}

void TestPicture::rejectsWhatIsNotAPicture() {
    QFETCH(QByteArray, bytes);
    // Failure is told by a null image here; the exception is raised one level up, by
    // LoadPngFromRes().
    QVERIFY(decodePng(bytes).isNull());
}

void TestPicture::fitRules_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("drawn");
    const QSize grid(460, 477), pusher(399, 322), caller(396, 248);
    const QSize small(324, 276), large(800, 600);
    // The height limits: 460 * 276 / 477 is 266.2, cut to 266. The spare width of 58 is halved to
    // the left edge of 29. Stretch makes no difference when the picture has to shrink.
    QTest::newRow("grid in small area, fit") << small << grid << false << QRect(29, 0, 266, 276);
    QTest::newRow("grid in small area, stretch") << small << grid << true << QRect(29, 0, 266, 276);
    QTest::newRow("pusher in small area, fit") << small << pusher << false << QRect(0, 7, 324, 261);
    QTest::newRow("pusher in small area, stretch")
        << small << pusher << true << QRect(0, 7, 324, 261);
    // The width limits: 248 * 324 / 396 is 202.9 and becomes 202, so sizes are cut and not
    // rounded.
    QTest::newRow("caller in small area, fit")
        << small << caller << false << QRect(0, 37, 324, 202);
    QTest::newRow("caller in small area, stretch")
        << small << caller << true << QRect(0, 37, 324, 202);
    // Without stretch a picture is not enlarged, just centred: (800 - 460) / 2 is 170, and 123 / 2
    // is cut to 61.
    QTest::newRow("grid in large area, fit") << large << grid << false << QRect(170, 61, 460, 477);
    // With stretch it grows until one side fits: 460 * 600 / 477 is 578.6, cut to 578, and the
    // spare 222 gives 111 on the left. The proportions are kept.
    QTest::newRow("grid in large area, stretch")
        << large << grid << true << QRect(111, 0, 578, 600);
    QTest::newRow("pusher in large area, stretch")
        << large << pusher << true << QRect(28, 0, 743, 600);
    // One side too small is enough to shrink both: 477 * 400 / 460 is cut to 414, and the spare
    // 486 gives 243 above.
    QTest::newRow("too narrow only, fit")
        << QSize(400, 900) << grid << false << QRect(0, 243, 400, 414);
    QTest::newRow("too low only, fit")
        << QSize(900, 400) << grid << false << QRect(257, 0, 385, 400);
    QTest::newRow("exact size") << grid << grid << false << QRect(QPoint(0, 0), grid);
    QTest::newRow("odd spare width rounds down")
        << QSize(461, 478) << grid << false << QRect(0, 0, 460, 477);
    // An empty area gives an empty rectangle.
    QTest::newRow("empty area") << QSize(0, 0) << grid << false << QRect();
}

void TestPicture::fitRules() {
    QFETCH(QSize, area);
    QFETCH(QSize, picture);
    QFETCH(bool, stretch);
    FitSettings settings;
    // Only Stretch is set, so the table holds for the default values of the other settings.
    settings.Stretch = stretch;
    QTEST(fitPicture(area, picture, settings), "drawn");
}

QTEST_MAIN(TestPicture)
#include "test_picture.moc"
