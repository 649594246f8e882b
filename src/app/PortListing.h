#pragma once

#include "PortList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct Configuration;

// What the listing is made from: the machine's serial ports as the system
// lists them, whether a device is there, the folder of the links that name an
// adapter in whatever socket it sits (/dev/serial/by-id), and the ttys the
// kernel uses as its consoles.
struct PortListingSources {
    QList<PortRecord> machine;
    std::function<bool(const QString&)> exists;
    QString stableLinks;
    // The kernel's name of the console that a device is; empty for a device
    // that is none (and none at all without it).
    std::function<QString(const QString&)> consoleOf;

    // This machine's, now.
    static PortListingSources ofThisMachine();
    // Why COM n stands for its device on this machine when nothing chose
    // one, among these ports.
    static QString machineOrigin(int port, const QList<PortRecord>& machine);
};

// What `sorvane --list-ports` prints: the machine's serial ports in COM order
// with their descriptions (the kernel's consoles marked), the ports that take
// no COM number, the device that COM 1 and COM 2 stand for (marked where it
// is the console), where that choice comes from and whether the device is
// there, and the lines of a ports file that keep the choice, never the
// console.
QString portListing(const Configuration& configuration,
                    const PortListingSources& sources = PortListingSources::ofThisMachine());
