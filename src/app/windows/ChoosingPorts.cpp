/*
 * Holds a help text that is only marked for translation here, under the context "CommandLine".
 */
#include "ChoosingPorts.h"

#include <QtGlobal>

const char* const kChoosingPorts = QT_TRANSLATE_NOOP(
    "CommandLine", "COM 1 and COM 2 open the devices that --com1 and --com2 name, else\n"
                   "SORVANE_COM1 and SORVANE_COM2, else COM1 and COM2.\n");
