#pragma once

#include "PortConfiguration.h"

#include <QByteArray>

#include <functional>

struct CommandLine;

// What the program runs with, settled once at start from its command line
// over its environment, and handed to the pieces that need it.
struct Configuration {
    // A variable's value as the system holds it: bytes, so that a device's
    // name that is not UTF-8 reaches open() unchanged. Empty when unset.
    using Environment = std::function<QByteArray(const char* name)>;

    PortConfiguration ports;

    // --com1 and --com2 win over SORVANE_COM1 and SORVANE_COM2; an empty
    // variable chooses nothing.
    static Configuration from(const CommandLine& commandLine, const Environment& environment);
    // The process's own environment.
    static QByteArray systemVariable(const char* name);
};
