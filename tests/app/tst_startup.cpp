/*
 * Runs the built sorvane as a child process, as a shell or a script would, and checks its exit
 * status, its two outputs and the files it leaves behind. Each test starts from the environment of
 * withoutDesktop() and adds what it is about. Runs that end by themselves go through runProgram(),
 * which returns a Run; the two tests that bring up the window drive a QProcess directly, since
 * that program goes on until a signal ends it. They must wait for catchesSigterm() before they
 * send one. Temporary folders and pseudo-terminals take the place of the user's files and ports.
 */
#include "PtyPair.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// A limit and not a delay: each wait returns as soon as what it waits for has happened, and a
// program that hangs fails its test instead of holding up the suite.
constexpr int kPatienceMs = 20'000;

// Compared in full, line breaks included, so a change to the program's help has to be made here
// too. The same text follows each message about a wrong command line. It is in English because
// withoutDesktop() leaves the suite's language variables as they are.
const QString kHelp = QStringLiteral(
    "Usage: sorvane [options]\n"
    "Receives command telegrams on a serial line in a window.\n"
    "\n"
    "COM 1 and COM 2 open the devices that --com1 and --com2 name, else\n"
    "SORVANE_COM1 and SORVANE_COM2, else the lines \"COM1 = DEVICE\" and\n"
    "\"COM2 = DEVICE\" of ~/.config/sorvane/ports.conf and of\n"
    "/etc/sorvane/ports.conf, else the machine's 1st and 2nd serial ports.\n"
    "Qt's own options (-platform, -display, -style, ...) work as in any Qt\n"
    "program.\n"
    "\n"
    "Options:\n"
    "  -h, --help                 Prints this help and exits.\n"
    "  -v, --version              Prints the version and exits.\n"
    "  --com1 <DEVICE>            Opens DEVICE as COM 1, as SORVANE_COM1 does.\n"
    "  --com2 <DEVICE>            Opens DEVICE as COM 2, as SORVANE_COM2 does.\n"
    "  --record <FILE>            Appends to FILE (- for standard output) a line for\n"
    "                             each change of what the panel shows, with its time.\n"
    "  --no-window                Receives on COM 1 at once, without a window; the\n"
    "                             record goes to standard output unless --record\n"
    "                             names a file.\n"
    "  --mqtt <URL>               Publishes what the panel shows to the MQTT broker\n"
    "                             at URL: mqtt://HOST[:PORT] (port 1883) or\n"
    "                             mqtts://HOST[:PORT] (TLS, port 8883).\n"
    "  --mqtt-topic <PREFIX>      Publishes under PREFIX (sorvane/HOSTNAME unless\n"
    "                             given): PREFIX/status, port, reason, device1 and\n"
    "                             device2, retained, and PREFIX/events.\n"
    "  --mqtt-credentials <FILE>  Logs into the broker with the lines \"username =\n"
    "                             NAME\" and \"password = SECRET\" of FILE, which only\n"
    "                             its owner may read.\n"
    "  --mqtt-ca <FILE>           Trusts the mqtts broker whose certificate the\n"
    "                             authority in FILE signed, instead of the system's\n"
    "                             authorities.\n"
    "  --mqtt-discovery           Also publishes Home Assistant's discovery\n"
    "                             messages, so that a hub shows the two devices and\n"
    "                             the port by itself.\n"
    "  --list-ports               Prints the machine's serial ports, the devices\n"
    "                             that COM 1 and COM 2 stand for and why, and the\n"
    "                             lines of a ports file that keep them, and exits.\n"
    "\n"
    "As a service, the record of /dev/ttyUSB0 goes to the journal:\n"
    "  systemctl start sorvane-record@ttyUSB0\n"
    "  journalctl -u sorvane-record@ttyUSB0\n"
    "\n"
    "The panel on a broker, and what it publishes there:\n"
    "  sorvane --no-window --mqtt mqtt://broker.example\n"
    "  mosquitto_sub -h broker.example -t 'sorvane/#' -v\n");

// The environment of a program started from a bare terminal: no display, no
// platform chosen, no desktop session.
QProcessEnvironment withoutDesktop()
{
    // Only the names listed below are taken out of the suite's own environment. The language
    // variables, HOME, TMPDIR, SORVANE_COM1 and SORVANE_COM2 pass through, so a test that depends
    // on one of them has to set or remove it itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The suite's configuration folder stays, so that the user's own ports
    // file is never read.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE",
          "DBUS_SESSION_BUS_ADDRESS", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

struct Run {
    // Stays -1 when the program did not start, did not end in time or crashed. The tests expect 0
    // or 2, so such a run cannot pass for a good one.
    int exitCode = -1;
    // Raw bytes: the caller picks the decoding.
    QByteArray out;
    QByteArray err;
};

// Blocks until the program has ended, so it suits only command lines that end by themselves; one
// that opens the window would run into the time limit.
Run runProgram(const QStringList& arguments, const QProcessEnvironment& environment)
{
    // Destroying a QProcess kills a program that still runs, so the early return after a timeout
    // leaves nothing behind.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SORVANE_PATH), arguments);
    Run run;
    // The exit code means something only after a normal exit, so both conditions come before it is
    // read. A program that could not be started fails the wait as well.
    if (!program.waitForFinished(kPatienceMs) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    // QProcess gathers both outputs while it waits, so a long help text cannot fill a pipe and
    // hold the program up.
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

// Everything below a folder, the folder itself left out.
QStringList contentsOf(const QString& folder)
{
    QStringList found;
    // Hidden is needed to see dot folders such as .cache in a home folder, and System to see
    // sockets and broken links. Without NoDotAndDotDot even an empty folder would have entries.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // A folder that does not exist gives an empty list too, so callers make sure of the folder
    // first.
    return found;
}

// Whether a process has a handler for SIGTERM, as the system lists it.
bool catchesSigterm(qint64 pid)
{
    // QProcess gives 0 as the id of a program that is not running. There is no /proc/0, so the
    // file does not open and the answer is false.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // SigCgt is a hexadecimal mask in which signal n has bit n - 1. SIGTERM is 15, so its bit is
    // 14: from "SigCgt:", a tab and 0000000000004000, mid(7) drops the label, trimmed() the tab,
    // and 0x4000 >> 14 leaves 1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

} // namespace

// Qt Test calls each private slot as a test, and a slot whose name ends in _data first, to fill
// the rows of its namesake. No test relies on what another did.
class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An answer that was asked for goes to standard output with status 0. A mistake goes to
    // standard error with status 2, the message first and the whole help after it, and standard
    // output stays empty.
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << kHelp << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << kHelp << "";
        // SORVANE_VERSION is a string literal that the compiler joins to its neighbours, so the
        // row follows the version the suite is built with.
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << "sorvane " SORVANE_VERSION "\n"
            << "";
        QTest::newRow("-v") << QStringList{"-v"} << 0 << "sorvane " SORVANE_VERSION "\n"
                            << "";
        // The message names a long option without its two dashes; the row below shows that a word
        // after one dash keeps its own.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "sorvane: Unknown option 'bogus'.\n" + kHelp;
        // A near miss of Qt's -platform is refused instead of being passed on. The word after it
        // gets no message of its own: the text expected holds one message and the help.
        QTest::newRow("misspelt option after one dash")
            << QStringList{"-platfrom", "offscreen"} << 2 << ""
            << "sorvane: Unknown option '-platfrom'.\n" + kHelp;
        // COM1 is a name for a ports file, not an argument: without dashes it counts as a stray
        // word.
        QTest::newRow("stray argument") << QStringList{"COM1"} << 2 << ""
                                        << "sorvane: Unexpected argument 'COM1'.\n" + kHelp;
        QTest::newRow("missing value") << QStringList{"--com2"} << 2 << ""
                                       << "sorvane: Missing value after '--com2'.\n" + kHelp;
    }
    void answersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = runProgram(arguments, withoutDesktop());
        // A failed QCOMPARE leaves the function at once, so standard error, where the program
        // explains itself, is compared first and the bare status last.
        QCOMPARE(QString::fromLocal8Bit(run.err), err);
        QCOMPARE(QString::fromLocal8Bit(run.out), out);
        QCOMPARE(run.exitCode, exitCode);
    }

    // What it writes outside its window speaks the user's language, chosen as
    // gettext chooses: LANGUAGE (in a locale other than C), then LC_ALL,
    // LC_MESSAGES and LANG; English where no catalogue of ours fits. A line
    // that begins with the program's name is read on standard error.
    void speaksTheUsersLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each entry is written NAME=VALUE and is taken apart in the test itself.
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("firstLine");
        // A ports file with a line that names no port of ours.
        QVERIFY(m_folder.isValid());
        const QString config = m_folder.filePath("config");
        const QString portsFile = config + "/sorvane/ports.conf";
        QVERIFY(QDir().mkpath(config + "/sorvane"));
        QFile file(portsFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("COM 3 = /dev/ttyUSB2\n") > 0);
        file.close();
        const QString english = "Usage: sorvane [options]";
        const QString italian = "Uso: sorvane [opzioni]";
        const QStringList help{"--help"};
        QTest::newRow("Italian LANG") << help << QStringList{"LANG=it_IT.UTF-8"} << italian;
        QTest::newRow("English LANG") << help << QStringList{"LANG=en_GB.UTF-8"} << english;
        QTest::newRow("a language without a catalogue")
            << help << QStringList{"LANG=de_DE.UTF-8"} << english;
        QTest::newRow("LANGUAGE before LANG")
            << help << QStringList{"LANGUAGE=it", "LANG=en_US.UTF-8"} << italian;
        // French has no catalogue and is passed over, Italian has one and is taken, and the
        // English after it is not reached.
        QTest::newRow("LANGUAGE's first language that has a catalogue")
            << help << QStringList{"LANGUAGE=fr:it:en", "LANG=fr_FR.UTF-8"} << italian;
        QTest::newRow("LC_MESSAGES before LANG")
            << help << QStringList{"LC_MESSAGES=it_IT.UTF-8", "LANG=en_US.UTF-8"} << italian;
        QTest::newRow("LC_ALL before LC_MESSAGES")
            << help << QStringList{"LC_ALL=en_US.UTF-8", "LC_MESSAGES=it_IT.UTF-8"} << english;
        // LANGUAGE alone would give Italian, as in the row with LANG=en_US.UTF-8 above; the C
        // locale switches it off.
        QTest::newRow("the C locale, whatever LANGUAGE says")
            << help << QStringList{"LC_ALL=C", "LANGUAGE=it"} << english;
        QTest::newRow("a mistake, in Italian")
            << QStringList{"COM1"} << QStringList{"LANG=it_IT.UTF-8"}
            << "sorvane: Argomento inatteso 'COM1'.";
        QTest::newRow("a mistake, in English")
            << QStringList{"COM1"} << QStringList{"LANG=en_US.UTF-8"}
            << "sorvane: Unexpected argument 'COM1'.";
        QTest::newRow("the port listing, in Italian")
            << QStringList{"--list-ports"} << QStringList{"LANG=it_IT.UTF-8"}
            << "Porte seriali, in ordine di COM:";
        QTest::newRow("the port listing, in English")
            << QStringList{"--list-ports"} << QStringList{"LANG=en_US.UTF-8"}
            << "Serial ports, in COM order:";
        // Leads the program to the ports file written above, as sorvane/ports.conf below this
        // folder. Rows without it keep the suite's own configuration folder.
        const QStringList wrongPorts{"XDG_CONFIG_HOME=" + config};
        QTest::newRow("a ports file's warning, in Italian")
            << QStringList{"--list-ports"} << wrongPorts + QStringList{"LANG=it_IT.UTF-8"}
            << "sorvane: " + portsFile +
                   ":1: si possono nominare solo COM1 e COM2, non 'COM 3'; la riga è ignorata.";
        QTest::newRow("a ports file's warning, in English")
            << QStringList{"--list-ports"} << wrongPorts + QStringList{"LANG=en_US.UTF-8"}
            << "sorvane: " + portsFile +
                   ":1: only COM1 and COM2 can be named, not 'COM 3'; the line is ignored.";
        // A folder is no record: the program ends before reception.
        const QStringList intoAFolder{"--no-window", "--record", m_folder.path()};
        // The whole first line is known here, since it depends on the test's folder and not on the
        // machine's ports.
        QTest::newRow("a record refused at start, in Italian")
            << intoAFolder << QStringList{"LANG=it_IT.UTF-8"}
            << "sorvane: Impossibile aprire il registro " + m_folder.path() + ": è una cartella.";
        QTest::newRow("a record refused at start, in English")
            << intoAFolder << QStringList{"LANG=en_US.UTF-8"}
            << "sorvane: Cannot open the record " + m_folder.path() + ": it is a folder.";
    }
    void speaksTheUsersLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, variables);
        QFETCH(QString, firstLine);
        QProcessEnvironment environment = withoutDesktop();
        // The rows set only the variables they are about. An LC_ALL left over from the suite would
        // outrank a row's LANG and decide the language in its place.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
        // Splits at the first "=" only: "LANG=it_IT.UTF-8" gives LANG and it_IT.UTF-8, and a value
        // with a further "=" would stay whole.
        for (const QString& variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        // The exit status is not compared, because the rows end differently: the help with 0, a
        // stray argument with 2.
        const Run run = runProgram(arguments, environment);
        const QByteArray said = firstLine.startsWith("sorvane: ") ? run.err : run.out;
        // The first line's beginning: the ports after it are the machine's.
        const QString first = QString::fromUtf8(said.left(said.indexOf('\n')));
        QVERIFY2(first.startsWith(firstLine), qPrintable(first));
    }

    // COM 1 as the environment names it, COM 2 as its option does.
    void listsPortsWithoutDisplay()
    {
        // Pseudo-terminals are devices that exist, so neither port may be listed as missing.
        PtyPair com1, com2;
        QVERIFY(com1.isValid() && com2.isValid());
        QProcessEnvironment environment = withoutDesktop();
        environment.insert("SORVANE_COM1", com1.device());
        // A decoy: the option for COM 2 has to win over it. If the variable won, the listing would
        // name this device.
        environment.insert("SORVANE_COM2", "/nonexistent/sorvane-com2");
        const Run run = runProgram({"--list-ports", "--com2", com2.device()}, environment);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromLocal8Bit(run.out).split('\n');
        // Only the beginning is fixed: on a machine without serial ports " none" follows on the
        // same line.
        QVERIFY2(lines.constFirst().startsWith("Serial ports, in COM order:"), run.out);
        // On a QStringList, contains() compares whole lines, so a mark such as "(missing: no such
        // device)" after the device would fail the test.
        QVERIFY2(lines.contains("COM 1: " + com1.device()), run.out);
        QVERIFY2(lines.contains("COM 2: " + com2.device()), run.out);
    }

    // The ports files as the program finds them: COM 1 from the user's, COM 2
    // from the machine's, a wrong line told on standard error, never a stop.
    void listsPortsFromTheFiles()
    {
        PtyPair com1;
        QTemporaryDir folder;
        QVERIFY(com1.isValid() && folder.isValid());
        const QString user = folder.filePath("config/sorvane/ports.conf");
        const QString system = folder.filePath("etc/ports.conf");
        QVERIFY(QDir().mkpath(folder.filePath("config/sorvane")) &&
                QDir().mkpath(folder.filePath("etc")));
        QFile userFile(user), systemFile(system);
        QVERIFY(userFile.open(QIODevice::WriteOnly) && systemFile.open(QIODevice::WriteOnly));
        // Both files name COM1, and the user's wins. Only the machine's file names COM2, so the
        // choice is made port by port: having a user's file does not put the other out of use.
        userFile.write("COM1 = " + com1.device().toLocal8Bit() + "\nCOM 3 = /dev/ttyUSB2\n");
        systemFile.write("COM1 = /dev/ttyUSB0\nCOM2 = /nonexistent/sorvane-com2\n");
        // So few bytes may still sit in QFile's buffer. Without closing the files first, the
        // program started below could find them empty.
        userFile.close();
        systemFile.close();
        QProcessEnvironment environment = withoutDesktop();
        // Either variable, inherited from the suite, would outrank the files and hide what they
        // say.
        environment.remove("SORVANE_COM1");
        environment.remove("SORVANE_COM2");
        // The two variables are read differently: the program looks for sorvane/ports.conf below
        // the first folder, but for ports.conf directly in the second.
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        environment.insert("SORVANE_SYSTEM_CONFIG_DIR", folder.filePath("etc"));

        const Run run = runProgram({"--list-ports"}, environment);
        // The whole of standard error is compared, so the wrong line brings one warning and
        // nothing else does.
        QCOMPARE(QString::fromLocal8Bit(run.err),
                 "sorvane: " + user +
                     ":2: only COM1 and COM2 can be named, not 'COM 3'; the line is ignored.\n");
        QCOMPARE(run.exitCode, 0);
        const QString out = QString::fromLocal8Bit(run.out);
        // Lines are counted from 1, and the source is the file that won, not the machine's file
        // with its own COM1.
        QVERIFY2(out.contains("COM 1: " + com1.device() + "\n  from " + user + ", line 1\n"),
                 qPrintable(out));
        QVERIFY2(out.contains("COM 2: /nonexistent/sorvane-com2 (missing: no such device)\n"
                              "  from " +
                              system + ", line 2\n"),
                 qPrintable(out));
        // The advice names the folders that the environment set. The device that exists becomes a
        // line to keep, while the missing one is commented out.
        QVERIFY2(out.endsWith("\nTo keep this choice, put these lines in a ports file,\n" + user +
                              " for this user or " + system + " for every user:\n  COM1 = " +
                              com1.device() + "\n  # COM2 = /nonexistent/sorvane-com2\n"),
                 qPrintable(out));
    }

    // What a ports file says reaches the terminal as text: a name that
    // holds an escape sequence is shown escaped, on standard error and in
    // the listing alike; and a ports file that cannot be read says why.
    void namesFromOutsideAreShownNotActedOn()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir().mkpath(folder.filePath("etc")) &&
                QDir().mkpath(folder.filePath("config/sorvane")));
        QFile systemFile(folder.filePath("etc/ports.conf"));
        QVERIFY(systemFile.open(QIODevice::WriteOnly));
        // On a terminal the first sequence would clear the screen and the second would set the
        // window's title. A hexadecimal escape in a C++ literal takes in each hexadecimal digit
        // that follows; here "[", "]" and the space end it after two digits, which a change to the
        // text must keep.
        systemFile.write("COM1 = /nonexistent/\x1B[2Jcleared\nCOM\x1B]0;title\x07 = x\n");
        systemFile.close();
        // A link whose target does not exist: the user's ports file is there by name but cannot be
        // read. COM 1 then comes from the machine's file.
        QVERIFY(QFile::link("gone.conf", folder.filePath("config/sorvane/ports.conf")));
        QProcessEnvironment environment = withoutDesktop();
        // An inherited choice for COM 1 would win over the file, and the name with the escape
        // sequence would not be listed.
        environment.remove("SORVANE_COM1");
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        environment.insert("SORVANE_SYSTEM_CONFIG_DIR", folder.filePath("etc"));

        const Run run = runProgram({"--list-ports"}, environment);
        QCOMPARE(run.exitCode, 0);
        // Looks for the escape byte itself. The checks below look for its visible form, where the
        // doubled backslash in the source is one printed backslash before x1B.
        QVERIFY2(!run.err.contains('\x1B') && !run.out.contains('\x1B'), run.err + run.out);
        const QString err = QString::fromLocal8Bit(run.err);
        QVERIFY2(err.contains(":2: 'COM\\x1B]0;title\\x07' is no port"), qPrintable(err));
        // Two messages are expected and each is looked for by itself, so their order does not
        // matter.
        QVERIFY2(err.contains("sorvane: " + folder.filePath("config/sorvane/ports.conf") +
                              ": cannot be read (a link to gone.conf, which does not exist); the "
                              "file is ignored.\n"),
                 qPrintable(err));
        const QString out = QString::fromLocal8Bit(run.out);
        QVERIFY2(out.contains("COM 1: /nonexistent/\\x1B[2Jcleared (missing: no such device)"),
                 qPrintable(out));
    }

    // Qt's own options reach QApplication: with no display and no platform
    // in the environment, -platform alone brings the window up.
    void takesQtsOwnOptions()
    {
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        QProcessEnvironment environment = withoutDesktop();
        // Whatever the program puts into the temporary folder goes away with the test.
        environment.insert("TMPDIR", temporary.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        // "Prova" is the value of -qwindowtitle. A program that did not know that this option
        // takes a value would refuse the word as a stray argument.
        program.start(QStringLiteral(SORVANE_PATH),
                      {"-platform", "offscreen", "-reverse", "-qwindowtitle", "Prova"});
        QVERIFY(program.waitForStarted(kPatienceMs));
        // The wait also ends when the program does: refused options then fail at the next check,
        // with the program's own message, instead of after the full time limit.
        QTRY_VERIFY_WITH_TIMEOUT(catchesSigterm(program.processId()) ||
                                     program.state() == QProcess::NotRunning,
                                 kPatienceMs);
        QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
        // Sends SIGTERM. Before the handler is in place the signal would kill the program
        // outright, and QProcess would report a crash instead of status 0.
        program.terminate();
        QVERIFY(program.waitForFinished(kPatienceMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Started outside a desktop session, the window comes up and goes, and
    // neither the home folder nor the temporary folder keeps anything of it:
    // no runtime folder of Qt's, no autolaunched session bus.
    void leavesNoFilesOutsideADesktopSession()
    {
        QTemporaryDir home, temporary;
        QVERIFY(home.isValid() && temporary.isValid());
        QProcessEnvironment environment = withoutDesktop();
        // withoutDesktop() took out XDG_CACHE_HOME, XDG_DATA_HOME and XDG_STATE_HOME, whose
        // defaults lie below HOME, so files written there turn up in this empty folder.
        environment.insert("HOME", home.path());
        environment.insert("TMPDIR", temporary.path());
        // The platform comes from the environment here, where the test above gives it as an
        // option.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Neither device exists, so the run does not touch a real port of the machine.
        environment.insert("SORVANE_COM1", "/nonexistent/sorvane-com1");
        environment.insert("SORVANE_COM2", "/nonexistent/sorvane-com2");

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SORVANE_PATH), QStringList{});
        QVERIFY(program.waitForStarted(kPatienceMs));
        // The program takes SIGTERM just before it shows the window, and
        // handles it in its event loop, which runs once the window is up:
        // the close that ends it is that of a shown window (a hidden one
        // would leave it running).
        QTRY_VERIFY_WITH_TIMEOUT(catchesSigterm(program.processId()), kPatienceMs);
        program.terminate();
        QVERIFY(program.waitForFinished(kPatienceMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        // Looked at only after the program has ended, so files it removes on its way out do not
        // count. A failure shows the paths that were left.
        QCOMPARE(contentsOf(home.path()), QStringList());
        QCOMPARE(contentsOf(temporary.path()), QStringList());
        // Qt names this variable in the warning it prints when it is unset and Qt falls back on a
        // runtime folder of its own.
        const QByteArray err = program.readAllStandardError();
        QVERIFY2(!err.contains("XDG_RUNTIME_DIR"), err.constData());
    }

private:
    // A member because its path is used after speaksTheUsersLanguage_data() has returned: the rows
    // run later, and a local folder would already be deleted with its ports file.
    QTemporaryDir m_folder;
};

// The window belongs to the child process, so the test itself needs no display, only a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
