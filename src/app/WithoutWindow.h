#pragma once

#include "RecordFile.h"

#include <optional>

class EndOnSignal;
class PanelBroker;
class Messages;
struct Configuration;

// Reception without a window, for a machine with no desktop, as sorvaned and
// `sorvane --no-window` run it: the same reception as the window's, its
// record on the file given, from the start on COM 1 as a press of "Ricevi i
// dati" would; the port's reasons and the record's failure are the program's
// messages; the panel published to the broker, when one is asked for.
// Nobody is there to press the button again: a refusal or a lost line ends it
// with status 1; a signal ends it with 0.
int receiveWithoutWindow(int argc, char* argv[], const Configuration& configuration,
                         std::optional<RecordFile> record, PanelBroker& broker,
                         EndOnSignal& endOnSignal, const Messages& messages);
