#pragma once

#include <QString>

struct PortConfiguration;

// The machine's serial ports in COM order with their descriptions, the ports
// that take no COM number, and the devices that COM 1 and COM 2 stand for
// now by these ports' choices, as `sorvane --list-ports` prints them.
QString portListing(const PortConfiguration& ports);
