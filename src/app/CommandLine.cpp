/*
 * Reads the program's arguments into a CommandLine and answers those requests that need no
 * reception. parse builds the options, lets the window program set Qt's own options aside, and
 * checks the rest; the first thing wrong ends it with Action::Refuse and a line of error.
 * runBeforeReception then acts on the result together with the finished configuration: it returns
 * an exit status when the program is done, or nothing when reception is to follow. The same
 * Options struct feeds both the parser and the help, so the two cannot list different options.
 */
#include "CommandLine.h"

#include "ChoosingPorts.h"
#include "Configuration.h"
#include "DeviceNames.h"
#include "MessageLanguage.h"
#include "Messages.h"
#include "PortListing.h"
#include "PrintableText.h"
#include "QtOptions.h"
#include "Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kUsageError = 2;

// The parser's options; the same for parsing and for the help.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            translate("CommandLine", "Prints this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               translate("CommandLine", "Prints the version and exits.")};
    QCommandLineOption com1{
        QStringLiteral("com1"),
        translate("CommandLine", "Opens DEVICE as COM 1, as SORVANE_COM1 does."),
        translate("CommandLine", "DEVICE")};
    QCommandLineOption com2{
        QStringLiteral("com2"),
        translate("CommandLine", "Opens DEVICE as COM 2, as SORVANE_COM2 does."),
        translate("CommandLine", "DEVICE")};
    QCommandLineOption record{
        QStringLiteral("record"),
        translate("CommandLine",
                  "Appends to FILE (- for standard output) a line for each change of what "
                  "the panel shows, with its time."),
        translate("CommandLine", "FILE")};
    QCommandLineOption noWindow{
        QStringLiteral("no-window"),
        translate("CommandLine", "Receives on COM 1 at once, without a window; the record goes to "
                                 "standard output unless --record names a file.")};
    QCommandLineOption mqtt{
        QStringLiteral("mqtt"),
        translate("CommandLine",
                  "Publishes what the panel shows to the MQTT broker at URL: "
                  "mqtt://HOST[:PORT] (port 1883) or mqtts://HOST[:PORT] (TLS, port 8883)."),
        translate("CommandLine", "URL")};
    QCommandLineOption mqttTopic{
        QStringLiteral("mqtt-topic"),
        translate("CommandLine",
                  "Publishes under PREFIX (sorvane/HOSTNAME unless given): PREFIX/status, "
                  "port, reason, device1 and device2, retained, and PREFIX/events."),
        translate("CommandLine", "PREFIX")};
    QCommandLineOption mqttCredentials{
        QStringLiteral("mqtt-credentials"),
        translate("CommandLine", "Logs into the broker with the lines \"username = NAME\" and "
                                 "\"password = SECRET\" of FILE, which only its owner may read."),
        translate("CommandLine", "FILE")};
    QCommandLineOption mqttCa{
        QStringLiteral("mqtt-ca"),
        translate("CommandLine",
                  "Trusts the mqtts broker whose certificate the authority in FILE signed, "
                  "instead of the system's authorities."),
        translate("CommandLine", "FILE")};
    QCommandLineOption mqttDiscovery{
        QStringLiteral("mqtt-discovery"),
        translate("CommandLine",
                  "Also publishes Home Assistant's discovery messages, so that a hub shows "
                  "the two devices and the port by itself.")};
    QCommandLineOption listPorts{
        QStringLiteral("list-ports"),
        translate("CommandLine", "Prints the machine's serial ports, the devices that COM 1 and "
                                 "COM 2 stand for and why, and the lines of a ports file that keep "
                                 "them, and exits.")};

    void addTo(QCommandLineParser& parser, CommandLine::Program program) const
    {
        if (program == CommandLine::Program::Receiver) {
            // chopped(1) drops the last line break of kChoosingPorts, which here ends the
            // description; in the window's description more text follows, so there it is needed.
            parser.setApplicationDescription(
                translate("CommandLine",
                          "Receives command telegrams on a serial line without a window, on "
                          "COM 1 at once;\nthe record goes to standard output unless "
                          "--record names a file.\n\n") +
                translate("CommandLine", kChoosingPorts).chopped(1));
            parser.addOptions({help, version, com1, com2, record, mqtt, mqttTopic, mqttCredentials,
                               mqttCa, mqttDiscovery, listPorts});
            return;
        }
        parser.setApplicationDescription(
            translate("CommandLine",
                      "Receives command telegrams on a serial line in a window.\n\n") +
            translate("CommandLine", kChoosingPorts) +
            translate("CommandLine",
                      "Qt's own options (-platform, -display, -style, ...) work as in any "
                      "Qt\nprogram."));
        parser.addOptions({help, version, com1, com2, record, noWindow, mqtt, mqttTopic,
                           mqttCredentials, mqttCa, mqttDiscovery, listPorts});
    }

    // The one-letter names, which may stand together after one dash.
    QString shortNames() const
    {
        // Of the options listed only help and version have a one-letter name, so this gives "hv".
        // An option that gains a short name must be in this list too, or unknownWord counts its
        // letter as unknown.
        QString letters;
        for (const QCommandLineOption* option : {&help, &version, &com1, &com2, &listPorts})
            for (const QString& name : option->names())
                if (name.size() == 1)
                    letters += name;
        return letters;
    }
};

// A word after one dash that is not our short options run together (-vh):
// the parser would name each of its letters, as in "Unknown options: p, l, a".
// The value of an option in `valued` is no option.
std::optional<QString> unknownWord(const QStringList& arguments, const QString& shortNames,
                                   const QStringList& valued)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        // Only an exact match has its value in the next argument, which is skipped so that a value
        // such as -abc is not taken for an option. --com1=DEVICE carries its value itself and is
        // passed over below for its second dash.
        if (valued.contains(argument)) {
            ++i;
            continue;
        }
        // A lone dash, a single letter such as -x and the long options are left to the parser.
        if (argument.size() < 3 || argument.at(0) != QLatin1Char('-') ||
            argument.at(1) == QLatin1Char('-'))
            continue;
        const qsizetype unknown =
            std::count_if(argument.begin() + 1, argument.end(),
                          [&shortNames](QChar letter) { return !shortNames.contains(letter); });
        // One unknown letter is left to the parser, whose message then names just that letter: -vx
        // counts 1 and passes. -platform on the receiver counts 8 and is returned whole.
        if (unknown > 1)
            return argument;
    }
    return std::nullopt;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(printableLines(text).toLocal8Bit().constData(), stream);
    // Without the flush, text for a pipe or a file would stay in the buffer and could come out
    // after messages written later.
    std::fflush(stream);
}

} // namespace

// The checks run in a fixed order: Qt's options, letters run together, the parser, stray
// arguments, then empty values. All of them come before the action is chosen, so --help beside an
// unknown option is refused rather than answered with the help.
CommandLine CommandLine::parse(const QStringList& arguments, Program program)
{
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser, program);

    CommandLine result;
    result.program = program;
    // The receiver never opens a window, so it starts from NoWindow where the window program
    // starts from OpenWindow.
    if (program == Program::Receiver)
        result.action = Action::NoWindow;
    // Returns a copy of the result, with whatever was read before the error still in it; callers
    // must go by the action first.
    const auto refuse = [&result](const QString& error) {
        result.action = Action::Refuse;
        result.error = error;
        return result;
    };
    // Has to name each option above that takes a value, since both QtOptions::separate and
    // unknownWord are given it. Were one left out, unknownWord could mistake its value for an
    // option.
    const QStringList valued{QStringLiteral("--com1"),       QStringLiteral("--com2"),
                             QStringLiteral("--record"),     QStringLiteral("--mqtt"),
                             QStringLiteral("--mqtt-topic"), QStringLiteral("--mqtt-credentials"),
                             QStringLiteral("--mqtt-ca")};
    // Without a window, Qt's options are none of the program's.
    QtOptions qt{{}, arguments, {}};
    if (program == Program::Window)
        qt = QtOptions::separate(arguments, valued);
    if (!qt.error.isEmpty())
        return refuse(qt.error);
    result.qtOptions = qt.qt;
    if (const auto word = unknownWord(qt.rest, options.shortNames(), valued))
        return refuse(translate("CommandLine", "Unknown option '%1'.").arg(*word));
    if (!parser.parse(qt.rest))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(translate("CommandLine", "Unexpected argument '%1'.")
                          .arg(parser.positionalArguments().constFirst()));
    for (const QCommandLineOption* port : {&options.com1, &options.com2}) {
        if (!parser.isSet(*port))
            continue;
        // When an option is given more than once, the parser's value is the last one.
        const QString device = parser.value(*port);
        // Catches --com1= with nothing after it, which the parser accepts.
        if (device.isEmpty())
            return refuse(
                translate("CommandLine", "Empty device after '--%1'.").arg(port->names().first()));
        (port == &options.com1 ? result.com1 : result.com2) = device;
    }
    if (parser.isSet(options.record)) {
        const QString file = parser.value(options.record);
        if (file.isEmpty())
            return refuse(translate("CommandLine", "Empty file after '--record'."));
        result.record = file;
    }
    // Pairs each option with the field it fills, so that the four share one check. The message
    // takes the option's value name: an empty --mqtt gives "Empty URL after '--mqtt'."
    const std::pair<const QCommandLineOption*, std::optional<QString>*> brokerValues[]{
        {&options.mqtt, &result.mqtt},
        {&options.mqttTopic, &result.mqttTopic},
        {&options.mqttCredentials, &result.mqttCredentials},
        {&options.mqttCa, &result.mqttCa},
    };
    for (const auto& [option, value] : brokerValues) {
        if (!parser.isSet(*option))
            continue;
        const QString given = parser.value(*option);
        if (given.isEmpty())
            return refuse(translate("CommandLine", "Empty %1 after '--%2'.")
                              .arg(option->valueName(), option->names().constFirst()));
        *value = given;
    }
    result.mqttDiscovery = parser.isSet(options.mqttDiscovery);

    // The first match wins: help before version before the ports, whatever their order on the
    // command line. noWindow is asked for only in the window program, whose parser alone knows it;
    // with no match the action set at the start stays.
    if (parser.isSet(options.help))
        result.action = Action::ShowHelp;
    else if (parser.isSet(options.version))
        result.action = Action::ShowVersion;
    else if (parser.isSet(options.listPorts))
        result.action = Action::ListPorts;
    else if (program == Program::Window && parser.isSet(options.noWindow))
        result.action = Action::NoWindow;
    return result;
}

QStringList CommandLine::arguments(int argc, char* argv[])
{
    QStringList list;
    // A device's name reaches open() as the bytes it was given.
    for (int i = 0; i < argc; ++i)
        list << deviceNameFromBytes(QByteArray(argv[i]));
    return list;
}

QString CommandLine::helpText(Program program)
{
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser, program);
    // The parser names the program as it was started, or not at all before
    // the application exists; the help names it as the manual page does.
    QString text = parser.helpText();
    // Cuts the parser's own usage line but keeps its line break, as the translated usage line is
    // put in front below.
    text.remove(0, text.indexOf(QLatin1Char('\n')));
    // Finds the heading only where it stands in English; where Qt has already translated it,
    // nothing is replaced and it stays as it is.
    text.replace(QStringLiteral("\nOptions:\n"),
                 QLatin1Char('\n') + translate("CommandLine", "Options:") + QLatin1Char('\n'));
    // The name is filled in before the parser's text is appended, so a percent sign in that text
    // is not taken for a place marker.
    return translate("CommandLine", "Usage: %1 [options]").arg(name(program)) + text +
           translate("CommandLine",
                     "\nAs a service, the record of /dev/ttyUSB0 goes to the journal:\n"
                     "  systemctl start sorvane-record@ttyUSB0\n"
                     "  journalctl -u sorvane-record@ttyUSB0\n") +
           translate("CommandLine", "\nThe panel on a broker, and what it publishes there:\n"
                                    "  %1 --mqtt mqtt://broker.example\n"
                                    "  mosquitto_sub -h broker.example -t 'sorvane/#' -v\n")
               .arg(program == Program::Receiver ? QStringLiteral("sorvaned")
                                                 : QStringLiteral("sorvane --no-window"));
}

QString CommandLine::versionText(Program program)
{
    return name(program) + QLatin1Char(' ') + QString::fromLatin1(kVersion) + QLatin1Char('\n');
}

QString CommandLine::name(Program program)
{
    return program == Program::Receiver ? QStringLiteral("sorvaned") : QStringLiteral("sorvane");
}

std::optional<int> CommandLine::runBeforeReception(const Configuration& configuration,
                                                   const Messages& messages) const
{
    // Refusal, help and version return from the switch, so the configuration's warnings are not
    // shown with them. The other three actions go on past it: the warnings come first, then the
    // port listing or the return to reception.
    switch (action) {
    case Action::Refuse:
        messages.sayLines(error + QLatin1Char('\n') + helpText(program));
        return kUsageError;
    case Action::ShowHelp: print(stdout, helpText(program)); return 0;
    case Action::ShowVersion: print(stdout, versionText(program)); return 0;
    case Action::ListPorts:
    case Action::OpenWindow:
    case Action::NoWindow: break;
    }
    for (const QString& warning : configuration.warnings)
        messages.say(warning);
    if (action == Action::ListPorts) {
        print(stdout, portListing(configuration));
        return 0;
    }
    return std::nullopt;
}
