#include "Configuration.h"

#include "CommandLine.h"
#include "PortsFile.h"

#include <QProcessEnvironment>

namespace {

std::optional<PortChoice> choice(const std::optional<QString>& option,
                                 const QProcessEnvironment& environment, const QString& variable,
                                 const std::optional<PortChoice>& inFile)
{
    if (option)
        return PortChoice{*option, PortChoice::Origin::CommandLine};
    const QString device = environment.value(variable);
    if (device.isEmpty())
        return inFile;
    return PortChoice{device, PortChoice::Origin::Environment};
}

} // namespace

Configuration Configuration::from(const CommandLine& commandLine,
                                  const QProcessEnvironment& environment,
                                  const PortsFolders& folders)
{
    const PortsFile files = PortsFile::readAll(folders.files());
    Configuration configuration;
    configuration.ports.com1 =
        choice(commandLine.com1, environment, QStringLiteral("SORVANE_COM1"), files.ports.com1);
    configuration.ports.com2 =
        choice(commandLine.com2, environment, QStringLiteral("SORVANE_COM2"), files.ports.com2);
    configuration.folders = folders;
    configuration.warnings = files.warnings;
    return configuration;
}
