#include "CommandLine.h"
#include "Configuration.h"

#include <QProcessEnvironment>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<PortChoice>)

char* toString(const std::optional<PortChoice>& choice)
{
    if (!choice)
        return qstrdup("none");
    const char* origin =
        choice->origin == PortChoice::Origin::CommandLine ? "command line" : "environment";
    return qstrdup(qPrintable(choice->device + " from the " + origin));
}

using Action = CommandLine::Action;

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<Action>("action");
        QTest::addColumn<std::optional<QString>>("com1");
        QTest::addColumn<std::optional<QString>>("com2");
        QTest::addColumn<QString>("error");
        const std::optional<QString> none;
        const auto device = [](const char* path) { return std::optional<QString>(path); };

        QTest::newRow("nothing: the window")
            << QStringList{} << Action::OpenWindow << none << none << "";
        QTest::newRow("--help") << QStringList{"--help"} << Action::ShowHelp << none << none << "";
        QTest::newRow("-h") << QStringList{"-h"} << Action::ShowHelp << none << none << "";
        QTest::newRow("--version")
            << QStringList{"--version"} << Action::ShowVersion << none << none << "";
        QTest::newRow("-v") << QStringList{"-v"} << Action::ShowVersion << none << none << "";
        QTest::newRow("help before version, whatever their order")
            << QStringList{"-v", "--help"} << Action::ShowHelp << none << none << "";
        QTest::newRow("short options together")
            << QStringList{"-vh"} << Action::ShowHelp << none << none << "";
        QTest::newRow("--list-ports")
            << QStringList{"--list-ports"} << Action::ListPorts << none << none << "";
        QTest::newRow("--com1 DEVICE")
            << QStringList{"--com1", "/dev/ttyUSB0"} << Action::OpenWindow << device("/dev/ttyUSB0")
            << none << "";
        QTest::newRow("--com2=DEVICE") << QStringList{"--com2=/dev/ttyACM0"} << Action::OpenWindow
                                       << none << device("/dev/ttyACM0") << "";
        QTest::newRow("both ports, listed")
            << QStringList{"--com2", "/dev/pts/4", "--list-ports", "--com1", "/dev/pts/3"}
            << Action::ListPorts << device("/dev/pts/3") << device("/dev/pts/4") << "";
        QTest::newRow("the last --com1 counts")
            << QStringList{"--com1", "/dev/ttyS4", "--com1", "/dev/ttyS5"} << Action::OpenWindow
            << device("/dev/ttyS5") << none << "";

        QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Refuse << none << none
                                        << "Unknown option 'bogus'.";
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << Action::Refuse << none << none << "Unknown option 'x'.";
        QTest::newRow("unknown option beside --help")
            << QStringList{"--help", "--bogus"} << Action::Refuse << none << none
            << "Unknown option 'bogus'.";
        QTest::newRow("Qt's own option")
            << QStringList{"-platform", "offscreen"} << Action::Refuse << none << none
            << "Unknown options: p, l, a, t, f, o, r, m.";
        QTest::newRow("stray argument") << QStringList{"/dev/ttyUSB0"} << Action::Refuse << none
                                        << none << "Unexpected argument '/dev/ttyUSB0'.";
        QTest::newRow("stray argument after --") << QStringList{"--", "--help"} << Action::Refuse
                                                 << none << none << "Unexpected argument '--help'.";
        QTest::newRow("missing value") << QStringList{"--com1"} << Action::Refuse << none << none
                                       << "Missing value after '--com1'.";
        QTest::newRow("empty value") << QStringList{"--com2="} << Action::Refuse << none << none
                                     << "Empty device after '--com2'.";
    }
    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(std::optional<QString>, com1);
        QFETCH(std::optional<QString>, com2);
        QFETCH(QString, error);
        const CommandLine line = CommandLine::parse(QStringList{"sorvane"} + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.com1, com1);
        QCOMPARE(line.com2, com2);
        QCOMPARE(line.error, error);
    }

    void recordAndWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("window");
        QTest::addColumn<std::optional<QString>>("record");
        QTest::addColumn<QString>("error");
        const std::optional<QString> none;
        const auto file = [](const char* path) { return std::optional<QString>(path); };
        QTest::newRow("nothing: the window, no record")
            << QStringList{} << Action::OpenWindow << true << none << "";
        QTest::newRow("the window and a record")
            << QStringList{"--record", "panel.csv"} << Action::OpenWindow << true
            << file("panel.csv") << "";
        QTest::newRow("the window and a record on standard output")
            << QStringList{"--record=-"} << Action::OpenWindow << true << file("-") << "";
        QTest::newRow("no window: the record on standard output")
            << QStringList{"--no-window"} << Action::NoWindow << false << file("-") << "";
        QTest::newRow("no window, the record in a file")
            << QStringList{"--no-window", "--record", "/var/tmp/panel.csv"} << Action::NoWindow
            << false << file("/var/tmp/panel.csv") << "";
        QTest::newRow("--help wins over --no-window")
            << QStringList{"--no-window", "--help"} << Action::ShowHelp << true << none << "";
        QTest::newRow("no file") << QStringList{"--record"} << Action::Refuse << true << none
                                 << "Missing value after '--record'.";
        QTest::newRow("an empty file") << QStringList{"--record="} << Action::Refuse << true << none
                                       << "Empty file after '--record'.";
    }
    void recordAndWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(bool, window);
        QFETCH(std::optional<QString>, record);
        QFETCH(QString, error);
        const CommandLine line = CommandLine::parse(QStringList{"sorvane"} + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.error, error);
        const Configuration configuration = Configuration::from(line, QProcessEnvironment());
        QCOMPARE(configuration.window, window);
        QCOMPARE(configuration.record, record);
    }

    // The options win over the environment; a port without its option keeps
    // what the environment says, and an empty variable chooses nothing.
    void optionsWinOverTheVariables_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable1"); // SORVANE_COM1, none when empty
        QTest::addColumn<std::optional<PortChoice>>("com1");
        QTest::addColumn<std::optional<PortChoice>>("com2");
        using enum PortChoice::Origin;
        const QString env1 = "/nonexistent/env-com1";
        const PortChoice fromEnv1{env1, Environment},
            fromEnv2{"/nonexistent/env-com2", Environment};
        QTest::newRow("--com1") << QStringList{"--com1", "/dev/pts/31"} << env1
                                << std::optional(PortChoice{"/dev/pts/31", CommandLine})
                                << std::optional(fromEnv2);
        QTest::newRow("--com2") << QStringList{"--com2", "/dev/pts/32"} << env1
                                << std::optional(fromEnv1)
                                << std::optional(PortChoice{"/dev/pts/32", CommandLine});
        QTest::newRow("both") << QStringList{"--com1", "/dev/pts/31", "--com2", "/dev/pts/32"}
                              << env1 << std::optional(PortChoice{"/dev/pts/31", CommandLine})
                              << std::optional(PortChoice{"/dev/pts/32", CommandLine});
        QTest::newRow("neither, SORVANE_COM1 empty: the machine's COM 1")
            << QStringList{} << "" << std::optional<PortChoice>() << std::optional(fromEnv2);
    }
    void optionsWinOverTheVariables()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable1);
        QFETCH(std::optional<PortChoice>, com1);
        QFETCH(std::optional<PortChoice>, com2);
        QProcessEnvironment environment;
        environment.insert("SORVANE_COM1", variable1);
        environment.insert("SORVANE_COM2", "/nonexistent/env-com2");
        const CommandLine line = CommandLine::parse(QStringList{"sorvane"} + arguments);
        QCOMPARE(line.action, Action::OpenWindow);
        const PortConfiguration ports = Configuration::from(line, environment).ports;
        QCOMPARE(ports.com1, com1);
        QCOMPARE(ports.com2, com2);
    }

    void helpNamesEveryOption()
    {
        const QString help = CommandLine::helpText();
        QVERIFY2(help.startsWith("Usage: sorvane [options]\n"), qPrintable(help));
        for (const char* option :
             {"-h, --help", "-v, --version", "--com1 <DEVICE>", "--com2 <DEVICE>",
              "--record <FILE>", "--no-window", "--list-ports"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QCOMPARE(CommandLine::versionText(), "sorvane 1.00\n");
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
