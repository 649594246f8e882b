#pragma once

#include <QString>

// The device behind COM n: SORVANE_COM1 or SORVANE_COM2 when set and not
// empty (a USB adapter, a pseudo-terminal), else the machine's own port.
QString deviceForPort(int port);
