// The PNG files the chart pictures are written as: only the chunks the
// program's pictures carry, 8-bit RGBA, opaque, 96 dpi; and the check that
// tells a payload of another shape.

#include "ChartDataFixtures.h"
#include "ChartProbe.h"
#include "charts/HandGridRenderer.h"
#include "charts/PngWriter.h"
#include "charts/StackTableRenderer.h"
#include "hands/PushFoldData.h"
#include "hands/RangeNotation.h"

#include <QImageWriter>
#include <QtTest>

#include <zlib.h>

using namespace rb;
using rbtest::checkChartPngFormat;
using rbtest::kMarkedHands;
using rbtest::pushFoldCsv;

// Sends rendered chart pictures and a small part-transparent image through encodeChartPng, then
// judges the bytes with checkChartPngFormat and with Qt's own PNG decoder. The check answers with
// an empty string when it is satisfied, otherwise with the text of the fault. Because the encoder
// tests lean on that answer, pngFormatCheck feeds the check payloads that must be refused. Qt Test
// runs a slot once for each row its _data partner adds.
class TestPngWriter : public QObject {
    Q_OBJECT
private slots:
    void pngFormat_data();
    void pngFormat();
    void pngFormatCheck_data();
    void pngFormatCheck();
    void pngOfTranslucentPicture();
};

void TestPngWriter::pngFormat_data() {
    QTest::addColumn<QImage>("picture");
    QTest::newRow("hand grid, Russian")
        << renderHandGrid(parseRange("QQ+, AKs, AQs:0.5"), PictureLanguage::Russian);
    QTest::newRow("hand grid, English")
        << renderHandGrid(parseRange("QQ+, AKs, AQs:0.5"), PictureLanguage::English);
    QTest::newRow("stack table") << renderStackTable(
        rb::pusherTable(parsePushFoldCsv(pushFoldCsv(kMarkedHands))), kPusherSize);
}

void TestPngWriter::pngFormat() {
    QFETCH(QImage, picture);
    const QByteArray png = encodeChartPng(picture);
    const QString fault = checkChartPngFormat(png);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QImage decoded = QImage::fromData(png, "PNG");
    QCOMPARE(decoded.size(), picture.size());
    QVERIFY(decoded.hasAlphaChannel());
    const QString opaque = rbtest::checkFullyOpaque(decoded);
    QVERIFY2(opaque.isEmpty(), qPrintable(opaque));
    // QImage equality also compares pixel formats, so both sides are brought to RGB32 first and
    // only the colours decide.
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32),
             picture.convertToFormat(QImage::Format_RGB32));
    // As small as libpng makes it: no larger than Qt's writer at its
    // highest compression.
    QByteArray qtPng;
    QBuffer buffer(&qtPng);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    // For PNG, Qt's quality runs against compression: 0 means the strongest deflate level, and the
    // pixels stay lossless.
    writer.setQuality(0);
    QVERIFY(writer.write(picture.convertToFormat(QImage::Format_ARGB32)));
    QVERIFY2(png.size() <= qtPng.size(),
             qPrintable(QString("%1 > %2").arg(png.size()).arg(qtPng.size())));
}

namespace {

// Frames data as a PNG chunk: big-endian length, type, data, CRC. The length counts the data
// alone, while the CRC covers type and data.
QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray typeAndData = type + data;
    out += typeAndData;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0L, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                                        uInt(typeAndData.size()))),
                          crc.data());
    return out + crc;
}

} // namespace

// The format check itself: each departure from the carried format is seen.
void TestPngWriter::pngFormatCheck_data() {
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QString>("fault");
    const QByteArray good =
        encodeChartPng(renderHandGrid(parseRange("AA"), PictureLanguage::Russian));
    // A chunk is 12 bytes plus its data, so IHDR takes 12 + 13 and pHYs 12 + 9; the next chunk
    // starts at offset 54.
    const qsizetype afterPhys = 8 + 25 + 21; // signature, IHDR, pHYs
    QByteArray text = good;
    text.insert(afterPhys, chunk("tEXt", "Software\0Qt"));
    QTest::newRow("text chunk") << text << "chunks are IHDR pHYs tEXt IDAT";
    QByteArray crc = good;
    // The first 8 bytes of IDAT are its length and type, so offset 20 leaves both readable and the
    // chunk is still found by name. XOR with a nonzero value is sure to change the byte.
    crc[afterPhys + 20] = char(crc[afterPhys + 20] ^ 0x55);
    QTest::newRow("damaged") << crc << "wrong CRC in chunk IDAT";
    QTest::newRow("trailing bytes") << good + "x"
                                    << "bytes after IEND";
    QTest::newRow("not png") << QByteArray("GIF89a") << "no PNG signature";
    QByteArray rgb;
    QBuffer buffer(&rgb);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    QTest::newRow("RGB") << rgb << "IHDR is not 8-bit RGBA";
}

void TestPngWriter::pngFormatCheck() {
    QFETCH(QByteArray, png);
    QFETCH(QString, fault);
    const QString found = checkChartPngFormat(png);
    // A row gives just the start of the message, so details may follow it; an empty answer still
    // fails.
    QVERIFY2(found.startsWith(fault), qPrintable(found));
}

void TestPngWriter::pngOfTranslucentPicture() {
    QImage translucent(4, 3, QImage::Format_ARGB32);
    translucent.fill(QColor(255, 0, 0, 0));
    translucent.setPixelColor(1, 1, QColor(0, 0, 255, 255));
    const QByteArray png = encodeChartPng(translucent);
    QVERIFY(checkChartPngFormat(png).isEmpty());
    const QImage decoded = QImage::fromData(png, "PNG");
    QVERIFY(rbtest::checkFullyOpaque(decoded).isEmpty());
    // Transparent red must come out white, which shows blending onto white; merely forcing alpha
    // to 255 would leave it red.
    QCOMPARE(decoded.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(decoded.pixelColor(1, 1), QColor(Qt::blue));
    QVERIFY_THROWS_EXCEPTION(PngWriteError, encodeChartPng(QImage()));
}

QTEST_MAIN(TestPngWriter)
#include "test_pngwriter.moc"
