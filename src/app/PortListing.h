#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct PortConfiguration;
struct PortRecord;

// The machine's serial ports in COM order with their descriptions, the ports
// that take no COM number, and the devices that COM 1 and COM 2 stand for
// now by these ports' choices, as `sorvane --list-ports` prints them.
QString portListing(const PortConfiguration& ports);
// The same for these ports, marking those the kernel uses as its console.
QString portListing(const PortConfiguration& configuration, const QList<PortRecord>& ports,
                    const QStringList& consoles);
