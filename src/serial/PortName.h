#pragma once

#include <QList>
#include <QString>

struct PortConfiguration;
struct PortRecord;

// The device behind COM n, resolved afresh at every call: the configuration's
// choice for that port (a USB adapter, a pseudo-terminal); otherwise, on
// Linux, the n-th of the machine's serial ports, built-in ones first, then
// adapters by their socket; on Windows COMn.
QString deviceForPort(int port, const PortConfiguration& ports);
// The same among these ports of the machine.
QString deviceForPort(int port, const PortConfiguration& ports, const QList<PortRecord>& machine);

// The device with the adapter's description where the system gives one, as
// "/dev/ttyUSB0 - FT232R USB UART".
QString describedDeviceForPort(int port, const PortConfiguration& ports);
// The same among these ports of the machine, as the system listed them a
// moment ago.
QString describedDeviceForPort(int port, const PortConfiguration& ports,
                               const QList<PortRecord>& machine);
