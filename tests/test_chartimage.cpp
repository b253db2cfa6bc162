// The picture area widget: its own copy of the picture, where it draws it,
// and a Stretch switch that redraws at once.

#include "app/ChartImage.h"

#include <QtTest>

namespace {

// A chart-sized picture: red, with a blue top-left pixel block so position
// and scale can be read back from the screen.
QImage testPicture() {
    QImage image(460, 477, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

} // namespace

class TestChartImage : public QObject {
    Q_OBJECT
private slots:
    void startsEmpty();
    void keepsItsOwnCopy();
    void drawsWhereTheFitRulesSay_data();
    void drawsWhereTheFitRulesSay();
    void stretchSwitchRedrawsTheSamePicture();
    void showsNoContextMenu();
};

void TestChartImage::startsEmpty() {
    TChartImage area;
    area.resize(324, 276);
    QVERIFY(area.picture().isNull());
    QVERIFY(area.drawnRect().isEmpty());
    const QImage shot = area.grab().toImage();
    QCOMPARE(shot.pixelColor(160, 140), area.palette().base().color());
}

void TestChartImage::keepsItsOwnCopy() {
    TChartImage area;
    QImage source = testPicture();
    area.setPicture(source);
    source.fill(Qt::green);
    QCOMPARE(area.picture().pixelColor(100, 100), QColor(Qt::red));
}

void TestChartImage::drawsWhereTheFitRulesSay_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("design size") << QSize(324, 276) << false << QRect(29, 0, 266, 276);
    QTest::newRow("large, fit") << QSize(800, 600) << false << QRect(170, 61, 460, 477);
    QTest::newRow("large, stretch") << QSize(800, 600) << true << QRect(111, 0, 578, 600);
}

void TestChartImage::drawsWhereTheFitRulesSay() {
    QFETCH(QSize, size);
    QFETCH(bool, stretch);
    QFETCH(QRect, drawn);
    TChartImage area;
    area.resize(size);
    area.setPicture(testPicture());
    area.setStretch(stretch);
    QCOMPARE(area.drawnRect(), drawn);
    const QImage shot = area.grab().toImage();
    const QColor background = area.palette().base().color();
    // The corners of the drawn picture and the background just outside it.
    QCOMPARE(shot.pixelColor(drawn.topLeft() + QPoint(1, 1)), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(drawn.bottomRight() - QPoint(1, 1)), QColor(Qt::red));
    if (drawn.left() > 0)
        QCOMPARE(shot.pixelColor(drawn.left() - 1, drawn.center().y()), background);
    if (drawn.bottom() < size.height() - 1)
        QCOMPARE(shot.pixelColor(drawn.center().x(), drawn.bottom() + 1), background);
}

void TestChartImage::stretchSwitchRedrawsTheSamePicture() {
    TChartImage area;
    area.resize(800, 600);
    area.setPicture(testPicture());
    const QImage before = area.grab().toImage();
    area.setStretch(true);
    const QImage stretched = area.grab().toImage();
    // The blue block grows with the picture: 40 px at 578/460.
    QCOMPARE(stretched.pixelColor(111 + 45, 45), QColor(Qt::blue));
    QCOMPARE(before.pixelColor(170 + 45, 61 + 45), QColor(Qt::red));
    area.setStretch(false);
    QCOMPARE(area.grab().toImage(), before);
}

void TestChartImage::showsNoContextMenu() {
    TChartImage area;
    QCOMPARE(area.contextMenuPolicy(), Qt::PreventContextMenu);
}

QTEST_MAIN(TestChartImage)
#include "test_chartimage.moc"
