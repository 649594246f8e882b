#pragma once

#include "BrokerRequest.h"
#include "PortConfiguration.h"
#include "PortsFolders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QProcessEnvironment;
struct CommandLine;

// What the program runs with, settled once at start from its command line
// over its environment, and handed to the pieces that need it.
struct Configuration {
    // A variable's value as the system holds it: bytes, so that a device's
    // name that is not UTF-8 reaches open() unchanged. Empty when unset.
    using Environment = std::function<QByteArray(const char* name)>;

    PortConfiguration ports;
    PortsFolders folders; // where the ports files were read from
    QStringList warnings; // of the ports files, one line each
    bool window = true;   // false: reception at once, without a window
    // Where the record of what the panel shows goes ("-": standard output);
    // none: nothing is written.
    std::optional<QString> record;
    // The broker the panel is published to, from the command line over the
    // mqtt.conf files beside the ports files; none: nothing is published.
    std::optional<BrokerRequest> broker;

    // --com1 and --com2 win over SORVANE_COM1 and SORVANE_COM2, and those
    // over the ports files in these folders (none unless given); an empty
    // variable chooses nothing. Without a window the record goes to standard
    // output unless --record names a file.
    static Configuration from(const CommandLine& commandLine, const Environment& environment,
                              const PortsFolders& folders = {});
    // The process's own environment.
    static QByteArray systemVariable(const char* name);
    // The variables of this environment, as text (for tests).
    static Environment variablesOf(const QProcessEnvironment& environment);
};
