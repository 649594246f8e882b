#pragma once

#include <QRgb>

// How a lamp is drawn: a circle or a rounded square, with a border, a back
// that is painted or left to the window, and a fill shown while it is lit.
struct LampLooks {
    enum class Figure { Circle, RoundedSquare };

    Figure figure = Figure::Circle;
    int borderWidth = 0; // pixels; 0 draws no border
    QRgb borderColor = 0;
    QRgb backColor = 0;
    bool opaque = false;
    QRgb fillColor = 0;
};
