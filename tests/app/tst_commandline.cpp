/*
 * Checks how a command line becomes an action, port choices, a record and an error text, and what
 * the help and the port listing say. In the table-driven tests a _data function fills the rows,
 * and its namesake fetches them by column name, puts the program's name in front and hands the
 * list to CommandLine::parse(). Some tests go a step further and merge the parsed line with
 * variables, through Configuration::from() or QtOptions::asQtSees(). The port tests make up those
 * variables themselves, so the machine's own do not decide the result.
 */
#include "CommandLine.h"
#include "Configuration.h"
#include "DeviceNames.h"
#include "PortList.h"
#include "PortListing.h"
#include "QtOptions.h"

#include <QTest>

#include <optional>

// addColumn() and QFETCH carry values by metatype, so the enum and both optionals are declared
// here, before the first table names them.
Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<PortChoice>)

char* toString(const std::optional<PortChoice>& choice)
{
    // QCOMPARE calls this to print a mismatch and frees the result with delete[]; both returns
    // therefore go through qstrdup(), the fixed word "none" too.
    if (!choice)
        return qstrdup("none");
    // Any origin but CommandLine reads as "environment", so a further one would need its own word
    // here. PortChoice{"/dev/pts/31", CommandLine} prints as "/dev/pts/31 from the command line".
    const char* origin =
        choice->origin == PortChoice::Origin::CommandLine ? "command line" : "environment";
    return qstrdup(qPrintable(choice->device + " from the " + origin));
}

using Action = CommandLine::Action;

// QTest runs the private slots as tests, except that one ending in _data fills the table for its
// namesake: rename the two together, or QFETCH finds no columns.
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
        // A row's value must have exactly its column's type. A bare string literal is streamed in
        // as a QString, which the optional columns would reject, so none and device() build the
        // optional first.
        const auto device = [](const char* path) { return std::optional<QString>(path); };

        QTest::newRow("nothing: the window")
            << QStringList{} << Action::OpenWindow << none << none << "";
        QTest::newRow("--help") << QStringList{"--help"} << Action::ShowHelp << none << none << "";
        QTest::newRow("-h") << QStringList{"-h"} << Action::ShowHelp << none << none << "";
        QTest::newRow("--version")
            << QStringList{"--version"} << Action::ShowVersion << none << none << "";
        QTest::newRow("-v") << QStringList{"-v"} << Action::ShowVersion << none << none << "";
        // -v comes first here and still loses: the action follows a fixed precedence, not the
        // order of the options.
        QTest::newRow("help before version, whatever their order")
            << QStringList{"-v", "--help"} << Action::ShowHelp << none << none << "";
        // One dash carries both letters, read as -v and -h; help wins again.
        QTest::newRow("short options together")
            << QStringList{"-vh"} << Action::ShowHelp << none << none << "";
        QTest::newRow("--list-ports")
            << QStringList{"--list-ports"} << Action::ListPorts << none << none << "";
        QTest::newRow("--com1 DEVICE")
            << QStringList{"--com1", "/dev/ttyUSB0"} << Action::OpenWindow << device("/dev/ttyUSB0")
            << none << "";
        QTest::newRow("--com2=DEVICE") << QStringList{"--com2=/dev/ttyACM0"} << Action::OpenWindow
                                       << none << device("/dev/ttyACM0") << "";
        // The ports are given in reverse and around --list-ports: each device must still land in
        // its own field, and listing must not discard them.
        QTest::newRow("both ports, listed")
            << QStringList{"--com2", "/dev/pts/4", "--list-ports", "--com1", "/dev/pts/3"}
            << Action::ListPorts << device("/dev/pts/3") << device("/dev/pts/4") << "";
        QTest::newRow("the last --com1 counts")
            << QStringList{"--com1", "/dev/ttyS4", "--com1", "/dev/ttyS5"} << Action::OpenWindow
            << device("/dev/ttyS5") << none << "";

        // The message names the option without its dashes, unlike the messages for a missing or
        // empty value below.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Refuse << none << none
                                        << "Unknown option 'bogus'.";
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << Action::Refuse << none << none << "Unknown option 'x'.";
        // A mistake outranks --help: the line is refused although a valid option asks for the
        // help.
        QTest::newRow("unknown option beside --help")
            << QStringList{"--help", "--bogus"} << Action::Refuse << none << none
            << "Unknown option 'bogus'.";
        // Neither "-platform" may count as unknown nor "offscreen" as a stray argument, although
        // both belong to Qt and not to this program.
        QTest::newRow("Qt's own option")
            << QStringList{"-platform", "offscreen"} << Action::OpenWindow << none << none << "";
        // Read as letters after one dash, this would be reported as some single unknown letter;
        // the whole word, dash included, tells the user what was mistyped.
        QTest::newRow("a misspelt option after one dash, named whole")
            << QStringList{"-platfrom", "offscreen"} << Action::Refuse << none << none
            << "Unknown option '-platfrom'.";
        // The counterpart of the row above: -v is known here, so the word is taken as joined
        // letters and only the x is reported.
        QTest::newRow("one unknown letter beside a short option")
            << QStringList{"-vx"} << Action::Refuse << none << none << "Unknown option 'x'.";
        QTest::newRow("stray argument") << QStringList{"/dev/ttyUSB0"} << Action::Refuse << none
                                        << none << "Unexpected argument '/dev/ttyUSB0'.";
        // After "--" nothing is an option any more, so --help is refused as an argument instead of
        // showing the help.
        QTest::newRow("stray argument after --") << QStringList{"--", "--help"} << Action::Refuse
                                                 << none << none << "Unexpected argument '--help'.";
        QTest::newRow("missing value") << QStringList{"--com1"} << Action::Refuse << none << none
                                       << "Missing value after '--com1'.";
        // The equals sign does give a value, an empty one, so this is told apart from the missing
        // value above.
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
        // The rows leave out the program's name, but parse() expects it as the first element, as
        // in argv.
        const CommandLine line = CommandLine::parse(QStringList{"sorvane"} + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.com1, com1);
        QCOMPARE(line.com2, com2);
        QCOMPARE(line.error, error);
    }

    // Qt's own options, with their values, are left to QApplication; ours
    // are read around them.
    void leavesQtOptionsToQt_data()
    {
        // qtOptions is what must be left for Qt, in the order and spelling given; the refused rows
        // expect it empty.
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<QStringList>("qtOptions");
        QTest::addColumn<std::optional<QString>>("com1");
        QTest::addColumn<QString>("error");
        const std::optional<QString> none;
        using L = QStringList;

        QTest::newRow("-platform NAME")
            << L{"-platform", "offscreen"} << L{"-platform", "offscreen"} << none << "";
        // The second dash must survive: the options are passed on as written, not brought to one
        // form.
        QTest::newRow("two dashes, as Qt takes them too")
            << L{"--platform", "xcb"} << L{"--platform", "xcb"} << none << "";
        // -reverse takes no value, the other three take the next argument as theirs.
        QTest::newRow("X11's -display, the style, right to left")
            << L{"-display", ":1", "-style", "fusion", "-stylesheet", "a.qss", "-reverse"}
            << L{"-display", ":1", "-style", "fusion", "-stylesheet", "a.qss", "-reverse"} << none
            << "";
        // The joined form stays one element; it is not split at the equals sign.
        QTest::newRow("values after =") << L{"-style=fusion", "-stylesheet=a.qss"}
                                        << L{"-style=fusion", "-stylesheet=a.qss"} << none << "";
        QTest::newRow("the first window's geometry, title and icon")
            << L{"-qwindowgeometry", "400x300+10+10", "-qwindowtitle", "Prova",
                 "-qwindowicon",     "sorvane"}
            << L{"-qwindowgeometry", "400x300+10+10", "-qwindowtitle", "Prova",
                 "-qwindowicon",     "sorvane"}
            << none << "";
        // -widgetcount stands alone, so the -plugin after it must be read as an option and not as
        // its value.
        QTest::newRow("session, widget count, plugins, theme")
            << L{"-session",       "s1_k", "-widgetcount",        "-plugin", "evdevkeyboard",
                 "-platformtheme", "gtk3", "-platformpluginpath", "/opt/qt"}
            << L{"-session",       "s1_k", "-widgetcount",        "-plugin", "evdevkeyboard",
                 "-platformtheme", "gtk3", "-platformpluginpath", "/opt/qt"}
            << none << "";
        // --com1 and its device are taken out, and the three elements for Qt close up in their old
        // order.
        QTest::newRow("among ours")
            << L{"--com1", "/dev/pts/3", "-platform", "xcb", "-reverse"}
            << L{"-platform", "xcb", "-reverse"} << std::optional<QString>("/dev/pts/3") << "";
        // --com1 takes whatever follows as its value, so "-display" becomes the device name and
        // nothing is left for Qt.
        QTest::newRow("the value of --com1 is never Qt's")
            << L{"--com1", "-display"} << L{} << std::optional<QString>("-display") << "";

        QTest::newRow("no value") << L{"-platform"} << L{} << none
                                  << "Missing value after '-platform'.";
        // Unlike -style=fusion above, this form is no option at all, and the message quotes it
        // whole.
        QTest::newRow("no value after =, where Qt takes none")
            << L{"-platform=xcb"} << L{} << none << "Unknown option '-platform=xcb'.";
        // Two arguments are left over after "--"; the error names only the first.
        QTest::newRow("after --, no option")
            << L{"--", "-platform", "xcb"} << L{} << none << "Unexpected argument '-platform'.";
    }
    void leavesQtOptionsToQt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, qtOptions);
        QFETCH(std::optional<QString>, com1);
        QFETCH(QString, error);
        const CommandLine line = CommandLine::parse(QStringList{"sorvane"} + arguments);
        QCOMPARE(line.error, error);
        // No row here asks for help, a version or a listing, so the expected action follows from
        // the error and needs no column.
        QCOMPARE(line.action, error.isEmpty() ? Action::OpenWindow : Action::Refuse);
        QCOMPARE(line.qtOptions, qtOptions);
        QCOMPARE(line.com1, com1);
    }

    // Whether a display is there is judged as Qt will judge it: Qt's
    // options win over the variables they stand for.
    void qtOptionsStandForTheirVariables_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, from "xcb"
        QTest::addColumn<QString>("display");  // DISPLAY, from ":0"
        QTest::newRow("none") << QStringList{} << "xcb"
                              << ":0";
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << "offscreen"
                                   << ":0";
        QTest::newRow("--display") << QStringList{"--display", ":5"} << "xcb"
                                   << ":5";
        // -platform appears twice: "wayland" is overridden by "offscreen", while DISPLAY keeps
        // ":0".
        QTest::newRow("the last one counts")
            << QStringList{"-platform", "wayland", "-platform", "offscreen"} << "offscreen"
            << ":0";
        // -qwindowtitle takes "-platform" as its title, so the platform stays "xcb"; reading goes
        // on after that value, and -display sets ":7".
        QTest::newRow("a value is no option")
            << QStringList{"-qwindowtitle", "-platform", "-display", ":7"} << "xcb"
            << ":7";
    }
    void qtOptionsStandForTheirVariables()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        // Built empty, not copied from the process, so only the two variables set below can reach
        // the result.
        QProcessEnvironment environment;
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", ":0");
        const CommandLine line = CommandLine::parse(QStringList{"sorvane"} + arguments);
        // Checked first, so that a refused line fails with its message and not through an
        // unexpected variable.
        QCOMPARE(line.error, QString());
        const QProcessEnvironment seen = QtOptions::asQtSees(line.qtOptions, environment);
        QCOMPARE(seen.value("QT_QPA_PLATFORM"), platform);
        QCOMPARE(seen.value("DISPLAY"), display);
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
        // Without a window and without --record, the record defaults to "-", the name for standard
        // output.
        QTest::newRow("no window: the record on standard output")
            << QStringList{"--no-window"} << Action::NoWindow << false << file("-") << "";
        // A file given with --record replaces that default.
        QTest::newRow("no window, the record in a file")
            << QStringList{"--no-window", "--record", "/var/tmp/panel.csv"} << Action::NoWindow
            << false << file("/var/tmp/panel.csv") << "";
        // The default "-" must not appear here: help is the action, and the configuration keeps
        // its window and no record, although --no-window was given.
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
        // Built for refused lines too; those rows expect the window and no record.
        const Configuration configuration =
            Configuration::from(line, Configuration::variablesOf({}));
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
        // In this function CommandLine is the enumerator brought in by the using line, not the
        // class. SORVANE_COM2 is the same in all rows, so fromEnv2 is expected wherever --com2 is
        // not given.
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
        // The empty variable yields no choice at all, not a choice with an empty device; COM 2
        // still comes from its own variable.
        QTest::newRow("neither, SORVANE_COM1 empty: the machine's COM 1")
            << QStringList{} << "" << std::optional<PortChoice>() << std::optional(fromEnv2);
    }
    void optionsWinOverTheVariables()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable1);
        QFETCH(std::optional<PortChoice>, com1);
        QFETCH(std::optional<PortChoice>, com2);
        // Answers for the environment: the row's value for SORVANE_COM1, a fixed path for
        // SORVANE_COM2, and an empty array for any other name that is asked for.
        const auto environment = [&](const char* name) {
            const QByteArray variable(name);
            if (variable == "SORVANE_COM1")
                return variable1.toUtf8();
            return variable == "SORVANE_COM2" ? QByteArray("/nonexistent/env-com2") : QByteArray();
        };
        const CommandLine line = CommandLine::parse(QStringList{"sorvane"} + arguments);
        QCOMPARE(line.action, Action::OpenWindow);
        const PortConfiguration ports = Configuration::from(line, environment).ports;
        QCOMPARE(ports.com1, com1);
        QCOMPARE(ports.com2, com2);
    }

    // A device's name is bytes to the system: one that is not UTF-8 reaches
    // the configuration unchanged, from the command line and the environment.
    void namesThatAreNotUtf8KeepTheirBytes()
    {
        // 0xe8 opens a three-byte sequence in UTF-8 but nothing follows it, and 0xff occurs in no
        // UTF-8 text. An ordinary decoding would put a replacement character there and lose the
        // byte.
        const QByteArray option = "/tmp/porta-\xe8", variable = "/tmp/com\xe8\xff";
        char program[] = "sorvane", com1[] = "--com1";
        // A copy, since argv needs writable characters: data() detaches it, so nothing written
        // through argv can alter the expected bytes in option.
        QByteArray value = option;
        char* argv[] = {program, com1, value.data()};
        const CommandLine line = CommandLine::parse(CommandLine::arguments(3, argv));
        const auto environment = [&](const char* name) {
            return QByteArray(name) == "SORVANE_COM2" ? variable : QByteArray();
        };
        const PortConfiguration ports = Configuration::from(line, environment).ports;
        // Compared as bytes, after the way back from QString, because that is the form in which
        // the system gets the name.
        QCOMPARE(deviceNameBytes(ports.com1->device), option);
        QCOMPARE(deviceNameBytes(ports.com2->device), variable);
    }

    void helpNamesEveryOption()
    {
        const QString help = CommandLine::helpText();
        QVERIFY2(help.startsWith("Usage: sorvane [options]\n"), qPrintable(help));
        // This list is kept by hand: a new option is checked only once it is added here, spelt
        // with its placeholder as the help prints it.
        for (const char* option :
             {"-h, --help", "-v, --version", "--com1 <DEVICE>", "--com2 <DEVICE>",
              "--record <FILE>", "--no-window", "--list-ports"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        // The macro is a string literal that joins its neighbours, so the whole text must match,
        // final line break included.
        QCOMPARE(CommandLine::versionText(), "sorvane " SORVANE_VERSION "\n");
    }

    // The kernel's console is listed, marked as a port that is not opened.
    void listingMarksTheKernelsConsole()
    {
        const QList<PortRecord> ports{
            {"ttyS0", "/dev/ttyS0", PortRecord::Kind::BuiltIn, {}, {}},
            {"ttyUSB0", "/dev/ttyUSB0", PortRecord::Kind::Adapter, {}, "FT232R USB UART"}};
        const QStringList lines =
            portListing(Configuration{}, {ports,
                                          [](const QString&) { return true; },
                                          {},
                                          [](const QString& device) {
                                              // Only /dev/ttyS0 gets a console name; the empty
                                              // answer for the adapter must leave its line
                                              // unmarked.
                                              return QString(device == "/dev/ttyS0" ? "ttyS0" : "");
                                          }})
                .split('\n');
        // contains() on a list compares whole lines, so the indent and anything added at the end
        // count too.
        QVERIFY2(lines.contains("  /dev/ttyS0 (the kernel's console: not opened)"),
                 qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("  /dev/ttyUSB0 - FT232R USB UART"), qPrintable(lines.join('\n')));
    }
};

// Starts a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
