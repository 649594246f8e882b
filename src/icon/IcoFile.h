#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// A Windows icon file (.ico) holding these pictures, each as a 32-bit
// bitmap with its transparency and the mask that older Windows reads: what
// a program file's icon resource is made from. Pictures are at most 256
// pixels on a side.
QByteArray icoFile(const QList<QImage>& images);
