#pragma once

#include <QList>
#include <QString>

// A tty the kernel writes its messages to and may log in on: its name under
// /dev ("ttyS0", "hvc0") and its device number, by which any node or link
// that leads to it is known.
struct ConsoleDevice {
    QString name;
    quint64 number = 0; // as stat() gives it in st_rdev; 0 when unknown
};

// The kernel's consoles as it lists them under `root` ("/" on the machine
// itself): proc/consoles, sys/class/tty/console/active (each number from
// sys/class/tty/NAME/dev, else from /dev/NAME), and dev/console itself.
QList<ConsoleDevice> kernelConsoles(const QString& root);

// The kernel's name of the console that a device is, if it is one: known by
// its device number, so that a link (/dev/serial/by-path/...) or another
// node of the same number is the console too.
QString consoleNameOf(const QString& device, const QList<ConsoleDevice>& consoles);
