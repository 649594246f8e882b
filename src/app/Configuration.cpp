#include "Configuration.h"

#include "CommandLine.h"

#include <QProcessEnvironment>

namespace {

std::optional<PortChoice> choice(const std::optional<QString>& option,
                                 const QProcessEnvironment& environment, const QString& variable)
{
    if (option)
        return PortChoice{*option, PortChoice::Origin::CommandLine};
    const QString device = environment.value(variable);
    if (device.isEmpty())
        return std::nullopt;
    return PortChoice{device, PortChoice::Origin::Environment};
}

} // namespace

Configuration Configuration::from(const CommandLine& commandLine,
                                  const QProcessEnvironment& environment)
{
    Configuration configuration;
    configuration.ports.com1 =
        choice(commandLine.com1, environment, QStringLiteral("SORVANE_COM1"));
    configuration.ports.com2 =
        choice(commandLine.com2, environment, QStringLiteral("SORVANE_COM2"));
    configuration.window = commandLine.action != CommandLine::Action::NoWindow;
    configuration.record = commandLine.record;
    if (!configuration.window && !configuration.record)
        configuration.record = QStringLiteral("-");
    return configuration;
}
