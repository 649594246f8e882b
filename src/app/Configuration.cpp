#include "Configuration.h"

#include "CommandLine.h"
#include "DeviceNames.h"

namespace {

std::optional<PortChoice> choice(const std::optional<QString>& option,
                                 const Configuration::Environment& environment,
                                 const char* variable)
{
    if (option)
        return PortChoice{*option, PortChoice::Origin::CommandLine};
    const QByteArray device = environment(variable);
    if (device.isEmpty())
        return std::nullopt;
    return PortChoice{deviceNameFromBytes(device), PortChoice::Origin::Environment};
}

} // namespace

Configuration Configuration::from(const CommandLine& commandLine, const Environment& environment)
{
    Configuration configuration;
    configuration.ports.com1 = choice(commandLine.com1, environment, "SORVANE_COM1");
    configuration.ports.com2 = choice(commandLine.com2, environment, "SORVANE_COM2");
    return configuration;
}

QByteArray Configuration::systemVariable(const char* name)
{
    return qgetenv(name);
}
