#pragma once

#include "PortFailure.h"
#include "PortReason.h"
#include "PortWarning.h"
#include "ReasonLanguage.h"

#include <QString>

// Why the line could not be opened or was lost, in Italian, with what the user
// can do about it: one line, for the port lamp's tool tip and the terminal.
QString failureText(const PortFailure& failure);

// What the other program on the line means for reception, in Italian, with
// what the user can do about it.
QString warningText(const PortWarning& warning);

// The whole reason, as the port lamp's tool tip and the terminal give it: what
// happened on which device, and why, as "Impossibile aprire /dev/ttyUSB0: …";
// a warning as "Attenzione su /dev/ttyUSB0: …". In Italian for the window and
// the record; the program's messages ask for the user's language.
QString reasonText(const PortReason& reason, ReasonLanguage language = ReasonLanguage::Italian);
