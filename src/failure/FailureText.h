#pragma once

#include "PortFailure.h"

#include <QString>

// Why the line could not be opened or was lost, in Italian, with what the user
// can do about it: one line, for the port lamp's tool tip and the terminal.
QString failureText(const PortFailure& failure);

// The whole reason, as the port lamp's tool tip and the terminal give it: what
// happened on which device, and why, as "Impossibile aprire /dev/ttyUSB0: …".
// With the port still open, the reason is a warning.
QString reasonText(const PortFailure& failure, bool portOpen);
