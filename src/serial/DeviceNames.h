#pragma once

#include <QByteArray>
#include <QString>

// A device's name as the system has it (bytes, in no encoding of their own)
// and as the program carries it: text where the bytes are UTF-8, and where
// they are not, each byte above 127 as a character of its own (U+DC80 to
// U+DCFF), so that the name reaches open() unchanged.
QString deviceNameFromBytes(const QByteArray& bytes);
QByteArray deviceNameBytes(const QString& name);

// The device that a name leads to: a link such as /dev/serial/by-id/... is
// followed to the device itself; a name that leads nowhere stays as given.
QString realDevicePath(const QString& device);
