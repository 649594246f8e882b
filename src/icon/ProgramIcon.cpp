#include "ProgramIcon.h"

#include "IconPainter.h"

#include <QPixmap>

namespace {

// The picture with each pixel in the nearest of the picture's own colours:
// no blends, so that it keeps to a small palette.
QImage inColoursOf(const QImage& image, const IconPainter::Colours& colours, QImage::Format format)
{
    const QList<QRgb> table{colours.panel, colours.roundLamp, colours.squareLamp, colours.outline};
    QList<QRgb> palette;
    for (const QRgb colour : table)
        if (!palette.contains(colour))
            palette << colour;
    return image.convertToFormat(format, palette, Qt::ThresholdDither | Qt::AvoidDither);
}

QPixmap drawn(int size, const IconPainter::Colours& colours, QImage::Format format)
{
    return QPixmap::fromImage(inColoursOf(IconPainter::paint(size, colours), colours, format));
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    icon.addPixmap(drawn(32, IconPainter::kBlackAndWhite, QImage::Format_Mono));
    icon.addPixmap(QPixmap::fromImage(programIconImage(32)));
    icon.addPixmap(QPixmap::fromImage(programIconImage(16)));
    return icon;
}

QImage programIconImage(int size)
{
    const auto& colours = IconPainter::kColours;
    return inColoursOf(IconPainter::paint(size, colours), colours, QImage::Format_Indexed8);
}
