#pragma once

#include <QList>
#include <QString>

struct PortRecord;

// The device behind COM n, resolved afresh at every call: SORVANE_COM1 or
// SORVANE_COM2 when set and not empty (a USB adapter, a pseudo-terminal);
// otherwise, on Linux, the n-th of the machine's serial ports, built-in ones
// first, then adapters by their socket; on Windows COMn.
QString deviceForPort(int port);

// The device with the adapter's description where the system gives one, as
// "/dev/ttyUSB0 - FT232R USB UART".
QString describedDeviceForPort(int port);
// The same among these ports, as the system listed them a moment ago.
QString describedDeviceForPort(int port, const QList<PortRecord>& ports);
