#include "IconPainter.h"

#include <QImage>
#include <QTest>

#include <array>
#include <climits>

namespace {

// The colours of the XPM images: panel, green lamp, red lamp, outline.
constexpr std::array<QRgb, 4> kPalette{0xFF8000, 0x00C000, 0xFF0000, 0x000000};

// Which of the picture's colours a pixel is closest to.
int nearestColour(QRgb pixel)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < int(kPalette.size()); ++i) {
        const int dr = qRed(pixel) - qRed(kPalette[i]);
        const int dg = qGreen(pixel) - qGreen(kPalette[i]);
        const int db = qBlue(pixel) - qBlue(kPalette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

class TestIconPainter : public QObject {
    Q_OBJECT
private slots:
    void matchesTheHandDrawnImage_data();
    void matchesTheHandDrawnImage();
    void fillsEverySizeADesktopAsksFor_data();
    void fillsEverySizeADesktopAsksFor();
};

void TestIconPainter::matchesTheHandDrawnImage_data()
{
    QTest::addColumn<QString>("xpm");
    QTest::newRow("16 pixels") << QStringLiteral(ICONS_DIR "/sorvane-16.xpm");
    QTest::newRow("32 pixels") << QStringLiteral(ICONS_DIR "/sorvane-32.xpm");
}

// Drawn at the XPM image's size, the icon has the XPM's colour at nearly every
// pixel: only the antialiased edges may fall on the neighbouring colour.
void TestIconPainter::matchesTheHandDrawnImage()
{
    QFETCH(QString, xpm);
    const QImage drawnByHand(xpm);
    QVERIFY(!drawnByHand.isNull());
    const QImage painted = IconPainter::paint(drawnByHand.width());
    QCOMPARE(painted.size(), drawnByHand.size());

    int different = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            different +=
                nearestColour(painted.pixel(x, y)) != nearestColour(drawnByHand.pixel(x, y));
    const int pixels = painted.width() * painted.height();
    QVERIFY2(different * 20 <= pixels,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(different).arg(pixels)));
}

void TestIconPainter::fillsEverySizeADesktopAsksFor_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128})
        QTest::addRow("%d pixels", size) << size;
}

// An opaque square with both lamps in it at every size: the lamps' centres
// keep their colours, and the corners show the panel.
void TestIconPainter::fillsEverySizeADesktopAsksFor()
{
    QFETCH(int, size);
    const QImage icon = IconPainter::paint(size);
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(!icon.hasAlphaChannel() || icon.pixelColor(0, 0).alpha() == 255);
    const auto at = [&](double x, double y) {
        return nearestColour(icon.pixel(int(x * size / 32), int(y * size / 32)));
    };
    QCOMPARE(at(9.5, 16), 1);
    QCOMPARE(at(23, 16), 2);
    QCOMPARE(at(0, 0), 0);
    QCOMPARE(at(31, 31), 0);
}

QTEST_APPLESS_MAIN(TestIconPainter)
#include "tst_iconpainter.moc"
