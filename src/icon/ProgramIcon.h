#pragma once

#include <QIcon>
#include <QImage>

// The window's icon in the three images a desktop picks from: 32 × 32 in two
// colours, 32 × 32 and 16 × 16 in sixteen. Drawn by the program itself, so
// that it cannot go missing from the program file.
QIcon programIcon();

// The window's size × size picture in the sixteen-colour form it shows: the
// same pixels that the program file's icon carries.
QImage programIconImage(int size);
