#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct Configuration;
class Messages;

// What the program is asked to do on its command line, read by
// QCommandLineParser's conventions before any display is needed.
struct CommandLine {
    // The program that reads it: the window (sorvane), or the receiver
    // without one (sorvaned), which has neither --no-window nor Qt's options
    // and receives unless told otherwise.
    enum class Program { Window, Receiver };

    enum class Action {
        OpenWindow,  // no option that ends the program: the window opens
        NoWindow,    // --no-window: reception at once, without a window
        ShowHelp,    // --help, -h
        ShowVersion, // --version, -v
        ListPorts,   // --list-ports
        Refuse,      // an unknown option, a stray argument, a missing value
    };

    Program program = Program::Window;
    Action action = Action::OpenWindow;
    std::optional<QString> com1;   // --com1 DEVICE
    std::optional<QString> com2;   // --com2 DEVICE
    std::optional<QString> record; // --record FILE; "-" is standard output
    // The panel on an MQTT broker: --mqtt URL, --mqtt-topic PREFIX,
    // --mqtt-credentials FILE, --mqtt-ca FILE, --mqtt-discovery.
    std::optional<QString> mqtt;
    std::optional<QString> mqttTopic;
    std::optional<QString> mqttCredentials;
    std::optional<QString> mqttCa;
    bool mqttDiscovery = false;
    QStringList qtOptions;         // Qt's own (-platform NAME, -reverse), left to QApplication
    QString error;                 // one line, when refused

    // The arguments as the program got them, its own name first.
    static CommandLine parse(const QStringList& arguments, Program program = Program::Window);
    static QStringList arguments(int argc, char* argv[]);

    // The usage and the options, as --help prints them.
    static QString helpText(Program program = Program::Window);
    // "sorvane 1.00", as --version prints it.
    static QString versionText(Program program = Program::Window);
    // The program's name, as its manual page has it.
    static QString name(Program program);

    // Does what needs no window: prints the help, the version, an error with
    // the usage, or the serial ports as configured, and gives the exit
    // status; errors and warnings are the program's messages. Otherwise
    // gives nothing: reception runs, in the window or without one.
    std::optional<int> runBeforeReception(const Configuration& configuration,
                                          const Messages& messages) const;
};
