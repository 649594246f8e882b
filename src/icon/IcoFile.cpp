#include "IcoFile.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kBitmapHeaderSize = 40;

// A row of the mask: one bit a pixel, padded to whole 32-bit words.
int maskRowBytes(int width)
{
    return (width + 31) / 32 * 4;
}

// The picture as the file stores it: a bitmap header whose height counts the
// colours and the mask, then both, bottom row first.
QByteArray bitmapOf(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 imageBytes = quint32((width * 4 + maskRowBytes(width)) * height);
    out << quint32(kBitmapHeaderSize) << qint32(width) << qint32(2 * height) << quint16(1)
        << quint16(32) << quint32(0) << imageBytes << qint32(0) << qint32(0) << quint32(0)
        << quint32(0);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel))
                << quint8(qAlpha(pixel));
        }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes(width), '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.writeRawData(row.constData(), int(row.size()));
    }
    return bytes;
}

} // namespace

QByteArray icoFile(const QList<QImage>& images)
{
    QList<QByteArray> bitmaps;
    for (const QImage& image : images)
        bitmaps << bitmapOf(image);

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = quint32(kDirectorySize + kEntrySize * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // 256 is written as 0: the field is one byte.
        out << quint8(images[i].width() & 0xFF) << quint8(images[i].height() & 0xFF) << quint8(0)
            << quint8(0) << quint16(1) << quint16(32) << quint32(bitmaps[i].size()) << offset;
        offset += quint32(bitmaps[i].size());
    }
    for (const QByteArray& bitmap : bitmaps)
        out.writeRawData(bitmap.constData(), int(bitmap.size()));
    return file;
}
