#include "IconPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The picture on the 32 × 32 grid of the XPM image.
constexpr double kGrid = 32.0;
constexpr QRgb kPanel = 0xFFFF8000;
constexpr QRgb kGreen = 0xFF00C000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kOutline = 0xFF000000;
constexpr QRectF kRoundLamp{2.0, 8.0, 15.5, 16.0};
constexpr QRectF kSquareLamp{17.0, 10.0, 12.0, 12.0};
constexpr double kSquareCorner = 1.5;
constexpr double kRoundOutline = 1.5;
constexpr double kSquareOutline = 2.0;

// A filled shape with its outline inside its bounds, as in the XPM image.
void drawLamp(QPainter& painter, const QRectF& bounds, double outline, QRgb fill, double corner,
              double unit)
{
    // Below one pixel an outline only greys the edge: keep it a full pixel.
    const double width = std::max(outline, 1.0 / unit);
    const QRectF inner = bounds.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(QColor::fromRgba(kOutline), width));
    painter.setBrush(QColor::fromRgba(fill));
    if (corner > 0)
        painter.drawRoundedRect(inner, corner, corner);
    else
        painter.drawEllipse(inner);
}

} // namespace

QImage IconPainter::paint(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(kPanel));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / kGrid;
    painter.scale(unit, unit);
    drawLamp(painter, kRoundLamp, kRoundOutline, kGreen, 0, unit);
    drawLamp(painter, kSquareLamp, kSquareOutline, kRed, kSquareCorner, unit);
    return image;
}
