#pragma once

#include <QString>

// The words of a reason that differ between Linux and Windows.
namespace platformWords {

// How this system names a serial adapter, for the examples the user reads:
// /dev/ttyUSB0 on Linux, COM3 on Windows.
QString exampleAdapterDevice();

// Every way of naming another device for COM n, as a reason ends with it.
QString choosingAPort(int port);

} // namespace platformWords
