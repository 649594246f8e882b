#pragma once

#include <QString>
#include <QStringList>

// The ttys the kernel writes its messages to and may log in on, as it lists
// them under `root` ("/" on the machine itself): their names under /dev, as
// "ttyS0" or "hvc0".
QStringList kernelConsoles(const QString& root);

// The kernel's name of the console that a device is, if it is one: a link
// (/dev/serial/by-path/...) leads to the device it names.
QString consoleNameOf(const QString& device, const QStringList& consoles);
