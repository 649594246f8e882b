#pragma once

#include <QImage>
#include <QRgb>

// The program's icon at any size: the window's orange panel with a green round
// lamp and a red square lamp, both outlined. It is drawn, not scaled, so that
// every size a desktop asks for is sharp.
class IconPainter {
public:
    // What each part of the picture is painted in.
    struct Colours {
        QRgb panel;
        QRgb roundLamp;
        QRgb squareLamp;
        QRgb outline;
    };
    static constexpr Colours kColours{0xFFFF8000, 0xFF00C000, 0xFFFF0000, 0xFF000000};
    // For a display of two colours: the lit round lamp black, the square one open.
    static constexpr Colours kBlackAndWhite{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000};

    // The icon as a square image of size × size pixels.
    static QImage paint(int size, const Colours& colours = kColours);
};
