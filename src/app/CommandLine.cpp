#include "CommandLine.h"

#include "Configuration.h"
#include "PortListing.h"
#include "Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

namespace {

constexpr int kUsageError = 2;

const QString kProgram = QStringLiteral("sorvane");

// The parser's options; the same for parsing and for the help.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Prints this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Prints the version and exits.")};
    QCommandLineOption com1{QStringLiteral("com1"),
                            QStringLiteral("Opens DEVICE as COM 1, as SORVANE_COM1 does."),
                            QStringLiteral("DEVICE")};
    QCommandLineOption com2{QStringLiteral("com2"),
                            QStringLiteral("Opens DEVICE as COM 2, as SORVANE_COM2 does."),
                            QStringLiteral("DEVICE")};
    QCommandLineOption record{
        QStringLiteral("record"),
        QStringLiteral("Appends to FILE (- for standard output) a line for each change of what "
                       "the panel shows, with its time."),
        QStringLiteral("FILE")};
    QCommandLineOption noWindow{
        QStringLiteral("no-window"),
        QStringLiteral("Receives on COM 1 at once, without a window; the record goes to "
                       "standard output unless --record names a file.")};
    QCommandLineOption listPorts{
        QStringLiteral("list-ports"),
        QStringLiteral("Prints the machine's serial ports and the devices that COM 1 and "
                       "COM 2 stand for, and exits.")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(
            QStringLiteral("Receives command telegrams on a serial line in a window."));
        parser.addOptions({help, version, com1, com2, record, noWindow, listPorts});
    }
};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser);

    CommandLine result;
    const auto refuse = [&result](const QString& error) {
        result.action = Action::Refuse;
        result.error = error;
        return result;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument '%1'.")
                          .arg(parser.positionalArguments().constFirst()));
    for (const QCommandLineOption* port : {&options.com1, &options.com2}) {
        if (!parser.isSet(*port))
            continue;
        const QString device = parser.value(*port);
        if (device.isEmpty())
            return refuse(QStringLiteral("Empty device after '--%1'.").arg(port->names().first()));
        (port == &options.com1 ? result.com1 : result.com2) = device;
    }
    if (parser.isSet(options.record)) {
        const QString file = parser.value(options.record);
        if (file.isEmpty())
            return refuse(QStringLiteral("Empty file after '--record'."));
        result.record = file;
    }

    if (parser.isSet(options.help))
        result.action = Action::ShowHelp;
    else if (parser.isSet(options.version))
        result.action = Action::ShowVersion;
    else if (parser.isSet(options.listPorts))
        result.action = Action::ListPorts;
    else if (parser.isSet(options.noWindow))
        result.action = Action::NoWindow;
    return result;
}

QStringList CommandLine::arguments(int argc, char* argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

QString CommandLine::helpText()
{
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser);
    // The parser names the program as it was started, or not at all before
    // the application exists; the help names it as the manual page does.
    QString text = parser.helpText();
    text.remove(0, text.indexOf(QLatin1Char('\n')));
    return QStringLiteral("Usage: %1 [options]").arg(kProgram) + text +
           QStringLiteral("\nAs a service, the record of /dev/ttyUSB0 goes to the journal:\n"
                          "  systemctl start sorvane-record@ttyUSB0\n"
                          "  journalctl -u sorvane-record@ttyUSB0\n");
}

QString CommandLine::versionText()
{
    return kProgram + QLatin1Char(' ') + QString::fromLatin1(kVersion) + QLatin1Char('\n');
}

std::optional<int> CommandLine::runBeforeWindow(const Configuration& configuration) const
{
    switch (action) {
    case Action::Refuse:
        print(stderr, kProgram + QStringLiteral(": ") + error + QLatin1Char('\n') + helpText());
        return kUsageError;
    case Action::ShowHelp: print(stdout, helpText()); return 0;
    case Action::ShowVersion: print(stdout, versionText()); return 0;
    case Action::ListPorts: print(stdout, portListing(configuration.ports)); return 0;
    case Action::OpenWindow:
    case Action::NoWindow: break;
    }
    return std::nullopt;
}
