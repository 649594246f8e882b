#include "IconPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The picture on a 32 × 32 grid.
constexpr double kGrid = 32.0;
constexpr QRectF kRoundLamp{2.0, 8.0, 15.5, 16.0};
constexpr QRectF kSquareLamp{17.0, 10.0, 12.0, 12.0};
constexpr double kSquareCorner = 1.5;
constexpr double kRoundOutline = 1.5;
constexpr double kSquareOutline = 2.0;

// A filled shape with its outline inside its bounds.
void drawLamp(QPainter& painter, const QRectF& bounds, double outline, QRgb outlineColour,
              QRgb fill, double corner, double unit)
{
    // Below one pixel an outline only greys the edge: keep it a full pixel.
    const double width = std::max(outline, 1.0 / unit);
    const QRectF inner = bounds.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(QColor::fromRgba(outlineColour), width));
    painter.setBrush(QColor::fromRgba(fill));
    if (corner > 0)
        painter.drawRoundedRect(inner, corner, corner);
    else
        painter.drawEllipse(inner);
}

} // namespace

QImage IconPainter::paint(int size, const Colours& colours)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(colours.panel));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / kGrid;
    painter.scale(unit, unit);
    drawLamp(painter, kRoundLamp, kRoundOutline, colours.outline, colours.roundLamp, 0, unit);
    drawLamp(painter, kSquareLamp, kSquareOutline, colours.outline, colours.squareLamp,
             kSquareCorner, unit);
    return image;
}
