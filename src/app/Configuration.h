#pragma once

#include "PortConfiguration.h"

class QProcessEnvironment;
struct CommandLine;

// What the program runs with, settled once at start from its command line
// over its environment, and handed to the pieces that need it.
struct Configuration {
    PortConfiguration ports;

    // --com1 and --com2 win over SORVANE_COM1 and SORVANE_COM2; an empty
    // variable chooses nothing.
    static Configuration from(const CommandLine& commandLine,
                              const QProcessEnvironment& environment);
};
