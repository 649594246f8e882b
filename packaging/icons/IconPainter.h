#pragma once

#include <QImage>

// The program's icon at any size: the window's orange panel with a green round
// lamp and a red square lamp, as the hand-drawn XPM images show it. The desktop
// asks for sizes that have no XPM image (48, 64, 128), so the picture is drawn
// rather than scaled up pixel by pixel.
class IconPainter {
public:
    // The icon as a square image of size × size pixels.
    static QImage paint(int size);
};
