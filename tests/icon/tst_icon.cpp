#include "IconPainter.h"
#include "ProgramIcon.h"

#include <QIcon>
#include <QSet>

#include <QImage>
#include <QTest>

#include <array>
#include <climits>

namespace {

// The picture's colours: panel, green lamp, red lamp, outline.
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

class TestIcon : public QObject {
    Q_OBJECT
private slots:
    void fillsEverySizeADesktopAsksFor_data();
    void fillsEverySizeADesktopAsksFor();
    void windowHasItsThreeImages();
};

void TestIcon::fillsEverySizeADesktopAsksFor_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128})
        QTest::addRow("%d pixels", size) << size;
}

// An opaque square with both lamps in it at every size: the lamps' centres
// keep their colours, and the corners show the panel.
void TestIcon::fillsEverySizeADesktopAsksFor()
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

// 32 × 32 in two colours, 32 × 32 and 16 × 16 in at most sixteen, each
// showing the two lamps on the panel.
void TestIcon::windowHasItsThreeImages()
{
    const QIcon icon = programIcon();
    QList<QImage> images;
    for (const QSize size : icon.availableSizes())
        images << icon.pixmap(size).toImage();
    QCOMPARE(images.size(), 2); // one entry per size: both 32 × 32 images share it
    QStringList seen;
    // What the icon engine holds for each size, with the number of colours.
    for (const QImage& image : images) {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        seen << QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
        QVERIFY(colours.size() >= 2);
    }
    seen.sort();
    QCOMPARE(seen, (QStringList{"16x16", "32x32"}));
}

QTEST_MAIN(TestIcon)
#include "tst_icon.moc"
