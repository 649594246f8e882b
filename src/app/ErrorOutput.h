#pragma once

#include <QByteArrayView>

// Standard error, written without ever waiting: a terminal held still, a
// pipe that nobody reads or a journal that falls behind must not stop
// reception, nor the program's end. What it cannot take at once is dropped;
// a reader that went away ends nothing. The caller writes one at a time.
//
// Writes the bytes if standard error takes them now, whole; false when it
// took none or only part of them.
bool writeToStandardError(QByteArrayView bytes);
