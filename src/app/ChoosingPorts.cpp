/*
 * Holds the help text on choosing the serial ports; QT_TRANSLATE_NOOP only marks it for
 * translation, so its users translate it themselves.
 */
#include "ChoosingPorts.h"

#include <QtGlobal>

const char* const kChoosingPorts = QT_TRANSLATE_NOOP(
    "CommandLine", "COM 1 and COM 2 open the devices that --com1 and --com2 name, else\n"
                   "SORVANE_COM1 and SORVANE_COM2, else the lines \"COM1 = DEVICE\" and\n"
                   "\"COM2 = DEVICE\" of ~/.config/sorvane/ports.conf and of\n"
                   "/etc/sorvane/ports.conf, else the machine's 1st and 2nd serial ports.\n");
