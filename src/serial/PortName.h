#pragma once

#include <QString>

// The device behind COM n, resolved afresh at every call: SORVANE_COM1 or
// SORVANE_COM2 when set and not empty (a USB adapter, a pseudo-terminal);
// otherwise, on Linux, the n-th of the machine's serial ports, built-in ones
// first, then adapters by their socket; on Windows COMn.
QString deviceForPort(int port);

// The device with the adapter's description where the system gives one, as
// "/dev/ttyUSB0 - FT232R USB UART".
QString describedDeviceForPort(int port);
