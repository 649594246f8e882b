#pragma once

#include "PortConfiguration.h"
#include "PortsFolders.h"

#include <QStringList>

class QProcessEnvironment;
struct CommandLine;

// What the program runs with, settled once at start from its command line
// over its environment, and handed to the pieces that need it.
struct Configuration {
    PortConfiguration ports;
    PortsFolders folders; // where the ports files were read from
    QStringList warnings; // of the ports files, one line each

    // --com1 and --com2 win over SORVANE_COM1 and SORVANE_COM2, and those
    // over the ports files in these folders (none unless given); an empty
    // variable chooses nothing.
    static Configuration from(const CommandLine& commandLine,
                              const QProcessEnvironment& environment,
                              const PortsFolders& folders = {});
};
