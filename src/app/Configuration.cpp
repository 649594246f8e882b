/*
 * Merges the command line, the environment and the configuration files into one Configuration. For
 * each port an option wins over a variable, and a variable over the files; for the broker an
 * option wins over the files. The files' warnings are gathered here without being printed. The
 * environment comes in as a function, so the same code serves the process's own variables and a
 * given set.
 */
#include "Configuration.h"

#include "BrokerFile.h"
#include "CommandLine.h"
#include "DeviceNames.h"
#include "MessageLanguage.h"
#include "PortsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace {

std::optional<PortChoice> choice(const std::optional<QString>& option,
                                 const Configuration::Environment& environment,
                                 const char* variable, const std::optional<PortChoice>& inFile)
{
    if (option)
        return PortChoice{*option, PortChoice::Origin::CommandLine};
    // A variable that is set but empty counts as not set, so the files decide.
    const QByteArray device = environment(variable);
    if (device.isEmpty())
        return inFile;
    return PortChoice{deviceNameFromBytes(device), PortChoice::Origin::Environment};
}

} // namespace

Configuration Configuration::from(const CommandLine& commandLine, const Environment& environment,
                                  const PortsFolders& folders)
{
    // The files' warnings go to standard error, in the user's language.
    const PortsFile files = PortsFile::readAll(folders.files(), &translate);
    Configuration configuration;
    configuration.ports.com1 =
        choice(commandLine.com1, environment, "SORVANE_COM1", files.ports.com1);
    configuration.ports.com2 =
        choice(commandLine.com2, environment, "SORVANE_COM2", files.ports.com2);
    configuration.folders = folders;
    configuration.warnings = files.warnings;
    // Only NoWindow clears this, so the record's default of standard output does not apply to the
    // port listing.
    configuration.window = commandLine.action != CommandLine::Action::NoWindow;
    configuration.record = commandLine.record;
    if (!configuration.window && !configuration.record)
        configuration.record = QStringLiteral("-");

    const BrokerFile broker = BrokerFile::readAll(
        folders.filesNamed(QString::fromLatin1(BrokerFile::kFileName)), &translate);
    configuration.warnings << broker.warnings;
    const auto either = [](const std::optional<QString>& given,
                           const std::optional<QString>& inFile) { return given ? given : inFile; };
    // The url decides whether there is a broker at all: a topic or credentials without one are
    // dropped.
    if (const auto url = either(commandLine.mqtt, broker.url)) {
        // The option can only switch discovery on: --mqtt-discovery wins over discovery = no in a
        // file.
        configuration.broker = BrokerRequest{
            *url,
            either(commandLine.mqttTopic, broker.topic),
            either(commandLine.mqttCredentials, broker.credentials),
            either(commandLine.mqttCa, broker.ca),
            commandLine.mqttDiscovery || broker.discovery.value_or(false),
        };
        // A service's login as systemd hands it over (LoadCredential=), in a
        // file only the service's user reads.
        const QByteArray handedOver = environment("CREDENTIALS_DIRECTORY");
        const QString credentials =
            QDir(QFile::decodeName(handedOver)).filePath(QStringLiteral("mqtt-credentials"));
        // Credentials named by an option or a file go first. Without the check for an empty
        // variable, the file would be looked for in the current directory.
        if (!configuration.broker->credentials && !handedOver.isEmpty() &&
            QFileInfo::exists(credentials))
            configuration.broker->credentials = credentials;
    }
    return configuration;
}

QByteArray Configuration::systemVariable(const char* name)
{
    return qgetenv(name);
}

Configuration::Environment Configuration::variablesOf(const QProcessEnvironment& environment)
{
    // Captures a copy, as the function may outlive the environment it was made from.
    return [environment](const char* name) {
        return environment.value(QString::fromLatin1(name)).toLocal8Bit();
    };
}
