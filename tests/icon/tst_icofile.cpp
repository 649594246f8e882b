#include "IcoFile.h"
#include "ProgramIcon.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

namespace {

// What a reader of .ico files finds in it: Qt's own, as Windows' Explorer reads
// the same layout.
QList<QImage> readBack(QByteArray file)
{
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QList<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            return {};
        images << reader.read().convertToFormat(QImage::Format_ARGB32);
    }
    return images;
}

// A picture with transparent pixels and an edge that no mask word ends on.
QImage cutOut(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, x > y ? qRgba(0, 0, 0, 0) : qRgba(x * 7, 0x80, y * 5, 0xFF));
    return image;
}

} // namespace

class TestIcoFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsEachPictureAsItIs_data()
    {
        QTest::addColumn<QList<QImage>>("pictures");
        QTest::newRow("the program's 32 and 16")
            << QList<QImage>{programIconImage(32), programIconImage(16)};
        QTest::newRow("transparent, 20 wide") << QList<QImage>{cutOut(20)};
        QTest::newRow("256, written as 0") << QList<QImage>{programIconImage(256), cutOut(33)};
    }
    void holdsEachPictureAsItIs()
    {
        QFETCH(QList<QImage>, pictures);
        const QList<QImage> found = readBack(icoFile(pictures));
        QCOMPARE(found.size(), pictures.size());
        for (qsizetype i = 0; i < pictures.size(); ++i)
            QCOMPARE(found[i], pictures[i].convertToFormat(QImage::Format_ARGB32));
    }

    // The program file's icon is the window's: both come from one painter.
    void theProgramsPicturesAreTheWindows()
    {
        const QIcon window = programIcon();
        for (const int size : {32, 16})
            QCOMPARE(programIconImage(size).convertToFormat(QImage::Format_ARGB32),
                     window.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestIcoFile)
#include "tst_icofile.moc"
