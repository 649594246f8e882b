#pragma once

#include "PortConfiguration.h"

#include <QString>

#include <optional>

class QProcessEnvironment;
struct CommandLine;

// What the program runs with, settled once at start from its command line
// over its environment, and handed to the pieces that need it.
struct Configuration {
    PortConfiguration ports;
    bool window = true; // false: reception at once, without a window
    // Where the record of what the panel shows goes ("-": standard output);
    // none: nothing is written.
    std::optional<QString> record;

    // --com1 and --com2 win over SORVANE_COM1 and SORVANE_COM2; an empty
    // variable chooses nothing. Without a window the record goes to standard
    // output unless --record names a file.
    static Configuration from(const CommandLine& commandLine,
                              const QProcessEnvironment& environment);
};
