#include "FifoReader.h"
#include "LineHolders.h"
#include "PacedLine.h"
#include "PtyPair.h"
#include "RecordContents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPatienceMs = 20'000;
const QByteArray kIdle = "Dispositivi 1 e 2,Spie spente per inattività\n";

// A bare terminal's environment: no display, no platform chosen, no desktop
// session.
QProcessEnvironment withoutDesktop()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                             "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// The same in an Italian locale: the record's own failures on standard error
// in Italian, word for word as the window's tool tip says them (their English
// is shown by tst_startup).
QProcessEnvironment inItalian(QProcessEnvironment environment)
{
    environment.insert("LC_ALL", "it_IT.UTF-8");
    return environment;
}

// The signals a process ignores, as the kernel lists them (bit n-1 for
// signal n).
quint64 ignoredSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

// The lines of a record on standard output (no header) or in a file (after
// its header), without their times.
QList<QByteArray> changesOf(const QByteArray& record)
{
    QList<QByteArray> changes;
    for (const QByteArray& line : record.split('\n'))
        if (!line.isEmpty() && line + '\n' != kRecordHeader)
            changes << line.mid(line.indexOf(',') + 1);
    return changes;
}

// The built program, its output gathered as it comes.
struct Program {
    QProcess process;
    QByteArray out, err;

    // Standard output goes to outputTo when it names a file, else to the
    // test.
    Program(const QStringList& arguments, const QProcessEnvironment& environment,
            std::function<void()> inChild = {}, const QString& outputTo = {})
    {
        if (inChild)
            process.setChildProcessModifier(inChild);
        if (!outputTo.isEmpty())
            process.setStandardOutputFile(outputTo);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this] { out += process.readAllStandardOutput(); });
        QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                         [this] { err += process.readAllStandardError(); });
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(SORVANE_PATH), arguments);
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kPatienceMs);
        }
    }
    qint64 pid() const { return process.processId(); }
    // Ended of itself, with its status; -1 when it did not end or was killed.
    int ended()
    {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(kPatienceMs))
            return -1;
        if (process.exitStatus() != QProcess::NormalExit)
            return -1;
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        return process.exitCode();
    }
};

} // namespace

class TestRecordProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileThatCannotBeOpened_data()
    {
        QTest::addColumn<QStringList>("arguments"); // RECORD stands for the file
        QTest::addColumn<QString>("record");        // in a fresh folder
        QTest::addColumn<QString>("why");
        const QString noFolder = QStringLiteral("la cartella che dovrebbe contenerlo non esiste");
        QTest::newRow("the window, in a folder that does not exist")
            << QStringList{"--record", "RECORD"} << "missing/record.csv" << noFolder;
        QTest::newRow("the window, a folder") << QStringList{"--record", "RECORD"} << ""
                                              << "è una cartella";
        QTest::newRow("no window, in a folder that does not exist")
            << QStringList{"--no-window", "--record", "RECORD"} << "missing/record.csv" << noFolder;
    }
    // Refused before any window and before the port is touched: the reason on
    // standard error, exit status 2, nothing made.
    void fileThatCannotBeOpened()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, record);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = record.isEmpty() ? dir.path() : dir.filePath(record);
        arguments.replaceInStrings(QStringLiteral("RECORD"), path);
        PtyPair pty;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SORVANE_COM1", pty.device());
        Program program(arguments, inItalian(environment));
        QCOMPARE(program.ended(), 2);
        QCOMPARE(
            QString::fromLocal8Bit(program.err),
            QStringLiteral("sorvane: Impossibile aprire il registro %1: %2.\n").arg(path, why));
        QCOMPARE(program.out, QByteArray());
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    }

    void noWindowEndsBySignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT (Ctrl-C)") << SIGINT;
        QTest::newRow("SIGHUP (terminal closed)") << SIGHUP;
    }
    // Without a window and without a display, reception starts at once and
    // the record goes to standard output; a signal ends it with the port
    // closed, its lock gone and a last line that says so.
    void noWindowEndsBySignal()
    {
        QFETCH(int, signal);
        PtyPair pty;
        QVERIFY(pty.isValid());
        Program program({"--no-window", "--com1", pty.device()}, withoutDesktop());
        QTRY_VERIFY_WITH_TIMEOUT(program.out.contains("COM 1,Porta aperta\n"), kPatienceMs);
        QVERIFY(holdsOpen(program.pid(), pty.device()));
        const QStringList locks = lockFilesOf(pty.device());
        QCOMPARE(locks.isEmpty(), !locksLines());

        PacedLine line(pty);
        line.send(QByteArray("\x16"
                             "F")
                      .repeated(15));
        QTRY_VERIFY_WITH_TIMEOUT(program.out.contains("Dispositivo 1,Accende\n"), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(program.out.contains(kIdle), kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), signal), 0);
        QCOMPARE(program.ended(), 0);
        QCOMPARE(changesOf(program.out),
                 (QList<QByteArray>{"COM 1,Porta aperta", "Dispositivo 1,Accende", kIdle.trimmed(),
                                    "COM 1,Porta chiusa"}));
        QVERIFY(!program.out.startsWith("Data e ora")); // not a new file: no header
        for (const QString& lock : locks)
            QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock + " stayed behind"));
    }

    // Started under nohup (SIGHUP ignored), it outlives its terminal: a
    // hang-up leaves it receiving and recording; SIGTERM still ends it.
    void hangUpIgnoredUnderNohup()
    {
        PtyPair pty;
        QVERIFY(pty.isValid());
        Program program({"--no-window", "--com1", pty.device()}, withoutDesktop(),
                        [] { std::signal(SIGHUP, SIG_IGN); });
        QTRY_VERIFY_WITH_TIMEOUT(program.out.contains("COM 1,Porta aperta\n"), kPatienceMs);
        QVERIFY2(ignoredSignals(program.pid()) & (1ULL << (SIGHUP - 1)),
                 "SIGHUP is caught, not ignored");
        QCOMPARE(::kill(pid_t(program.pid()), SIGHUP), 0);
        PacedLine line(pty);
        line.send(QByteArray("\x16"
                             "F")
                      .repeated(15));
        QTRY_VERIFY_WITH_TIMEOUT(program.out.contains("Dispositivo 1,Accende\n"), kPatienceMs);
        QCOMPARE(program.process.state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
        QVERIFY(program.out.endsWith("COM 1,Porta chiusa\n"));
    }

    // --record names the file instead of standard output; a new one begins
    // with the header.
    void noWindowIntoAFile()
    {
        PtyPair pty;
        QTemporaryDir dir;
        const QString record = dir.filePath("record.csv");
        Program program({"--no-window", "--com1", pty.device(), "--record", record},
                        withoutDesktop());
        QTRY_VERIFY_WITH_TIMEOUT(contentsOf(record).contains("COM 1,Porta aperta\n"), kPatienceMs);
        QVERIFY(contentsOf(record).startsWith("Data e ora,Dispositivo,Evento\n"));
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
        QCOMPARE(program.out, QByteArray());
        QCOMPARE(changesOf(contentsOf(record)),
                 (QList<QByteArray>{"COM 1,Porta aperta", "COM 1,Porta chiusa"}));
    }

    // A full disk behind standard output: said on standard error, and
    // reception goes on to its end.
    void noWindowOnAFullDisk()
    {
        PtyPair pty;
        Program program({"--no-window", "--com1", pty.device()}, inItalian(withoutDesktop()), {},
                        QStringLiteral("/dev/full"));
        const QByteArray said = "sorvane: Impossibile scrivere il registro sull'uscita standard: "
                                "il disco è pieno. La ricezione continua, senza registro.\n";
        QTRY_VERIFY_WITH_TIMEOUT(program.err.contains(said), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(program.pid(), pty.device()), kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
        QCOMPARE(program.err, said);
    }

    void refusedAtStart_data()
    {
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        const QString device = QStringLiteral(
            "è un dispositivo (un terminale, una linea seriale o altro); il registro va in un "
            "file, in una pipe o in una FIFO");
        const QString noReader = QStringLiteral("è una FIFO che nessun programma sta leggendo");
        for (const bool window : {true, false}) {
            const char* way = window ? "the window" : "no window";
            QTest::addRow("%s, a serial line (a terminal)", way) << window << "terminal" << device;
            QTest::addRow("%s, another device", way) << window << "/dev/full" << device;
            QTest::addRow("%s, a FIFO that nobody reads", way) << window << "fifo" << noReader;
            QTest::addRow("%s, another user's link in a folder for all", way)
                << window << "planted"
                << "passa per il collegamento LINK, che un altro utente ha messo in una cartella "
                   "in cui tutti possono scrivere";
        }
    }
    // What is no record is refused at once, in words, exit status 2: a
    // device is never written to (a serial line would send the lines out),
    // a FIFO without a reader never waited for.
    void refusedAtStart()
    {
        QFETCH(bool, window);
        QFETCH(QString, kind);
        QFETCH(QString, why);
        PtyPair pty, other;
        QTemporaryDir dir;
        QString path = kind;
        if (kind == QLatin1String("terminal"))
            path = other.device();
        if (kind == QLatin1String("fifo")) {
            path = dir.filePath("fifo");
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        if (kind == QLatin1String("planted")) {
            if (::geteuid() != 0)
                QSKIP("another user's link needs root to make it (lchown)");
            QVERIFY(QDir(dir.path()).mkdir("shared"));
            const QByteArray shared = QFile::encodeName(dir.filePath("shared"));
            QCOMPARE(::chmod(shared.constData(), 01777), 0);
            path = dir.filePath("shared/record.csv");
            QVERIFY(QFile::link(dir.filePath("elsewhere.csv"), path));
            QCOMPARE(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            why.replace(QStringLiteral("LINK"), path);
        }
        QStringList arguments{"--com1", pty.device(), "--record", path};
        if (!window)
            arguments.prepend("--no-window");
        QProcessEnvironment environment = withoutDesktop();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        Program program(arguments, inItalian(environment));
        QCOMPARE(program.ended(), 2);
        QCOMPARE(
            QString::fromLocal8Bit(program.err),
            QStringLiteral("sorvane: Impossibile aprire il registro %1: %2.\n").arg(path, why));
        QCOMPARE(other.receive(0), QByteArray());
    }

    // The kernel's own names of open files (/dev/stdout, /dev/fd/N, as a
    // shell's process substitution gives) lead where they lead.
    void recordThroughTheKernelsLinks()
    {
        PtyPair pty;
        Program program({"--no-window", "--com1", pty.device(), "--record", "/dev/stdout"},
                        withoutDesktop());
        QTRY_VERIFY_WITH_TIMEOUT(program.out.contains("COM 1,Porta aperta\n"), kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
        QCOMPARE(changesOf(program.out),
                 (QList<QByteArray>{"COM 1,Porta aperta", "COM 1,Porta chiusa"}));
    }

    // Standard output a stream socket, as the journal gives a service: the
    // lines go there, without a header.
    void intoTheJournalsSocket()
    {
        PtyPair pty;
        int ends[2] = {-1, -1};
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        const int journal = ends[1];
        Program program({"--no-window", "--com1", pty.device()}, withoutDesktop(),
                        [journal] { ::dup2(journal, STDOUT_FILENO); });
        ::close(ends[1]);
        QByteArray got;
        const auto take = [&] {
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::recv(ends[0], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                got.append(buffer, n);
            return got;
        };
        QTRY_VERIFY_WITH_TIMEOUT(take().contains("COM 1,Porta aperta\n"), kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
        take();
        ::close(ends[0]);
        QCOMPARE(changesOf(got), (QList<QByteArray>{"COM 1,Porta aperta", "COM 1,Porta chiusa"}));
        QVERIFY(!got.startsWith("Data e ora"));
    }

    void endsWhateverTheReaderDoes_data()
    {
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("standardOutput"); // else --record names the FIFO
        QTest::addColumn<int>("signal");
        QTest::newRow("no window, standard output stalled, SIGTERM") << false << true << SIGTERM;
        QTest::newRow("no window, standard output stalled, SIGINT") << false << true << SIGINT;
        QTest::newRow("no window, standard output stalled, SIGHUP") << false << true << SIGHUP;
        QTest::newRow("no window, a full FIFO, SIGTERM") << false << false << SIGTERM;
        QTest::newRow("the window, a full FIFO, SIGTERM") << true << false << SIGTERM;
        QTest::newRow("the window, standard output stalled, SIGHUP") << true << true << SIGHUP;
    }
    // A reader that takes nothing (a stalled pipe, a full FIFO) never holds
    // the program: it receives, and a signal ends it well, the line and its
    // lock freed.
    void endsWhateverTheReaderDoes()
    {
        QFETCH(bool, window);
        QFETCH(bool, standardOutput);
        QFETCH(int, signal);
        PtyPair pty;
        QVERIFY(pty.isValid());
        QTemporaryDir dir;
        FifoReader reader(dir.filePath("fifo"));
        QVERIFY(reader.isValid());
        QVERIFY(reader.holdAtMost(4096));
        QVERIFY(reader.fill());
        QStringList arguments{"--com1", pty.device()};
        if (!standardOutput)
            arguments << "--record" << reader.path();
        else if (window)
            arguments << "--record"
                      << "-";
        if (!window)
            arguments.prepend("--no-window");
        QProcessEnvironment environment = withoutDesktop();
        if (window) {
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            environment.insert("QT_PLUGIN_PATH", PLUGIN_DIR);
            environment.insert("QT_QPA_GENERIC_PLUGINS", "pressreceive"); // "Ricevi i dati"
        }
        Program program(arguments, environment, {}, standardOutput ? reader.path() : QString());
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(program.pid(), pty.device()), kPatienceMs);
        const QStringList locks = lockFilesOf(pty.device());
        PacedLine line(pty);
        line.send(QByteArray("\x16"
                             "F")
                      .repeated(3));
        QTRY_COMPARE_WITH_TIMEOUT(line.sent(), 6, kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), signal), 0);
        QCOMPARE(program.ended(), 0);
        for (const QString& lock : locks)
            QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock + " stayed behind"));
        QVERIFY2(!program.err.contains("Impossibile") && !program.err.contains("Cannot open"),
                 program.err.constData());
    }

    // One program per record: of several started at once on one new file,
    // one records and writes the header; each other one is refused, told
    // which program holds the record.
    void oneProgramPerRecord()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath("record.csv");
        constexpr int kStarted = 6;
        std::array<PtyPair, kStarted> ptys;
        std::vector<std::unique_ptr<Program>> programs;
        for (const PtyPair& pty : ptys)
            programs.push_back(std::make_unique<Program>(
                QStringList{"--no-window", "--com1", pty.device(), "--record", record},
                inItalian(withoutDesktop())));
        const auto running = [&programs] {
            return std::count_if(programs.begin(), programs.end(), [](const auto& program) {
                return program->process.state() != QProcess::NotRunning;
            });
        };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, kPatienceMs);
        Program* recording = nullptr;
        QList<Program*> refused;
        for (const auto& program : programs) {
            if (program->process.state() != QProcess::NotRunning) {
                recording = program.get();
            } else {
                QCOMPARE(program->ended(), 2);
                refused << program.get();
            }
        }
        QVERIFY(recording);
        QCOMPARE(refused.size(), kStarted - 1);
        const QString said = QStringLiteral("sorvane: Impossibile aprire il registro %1: lo sta "
                                            "già scrivendo sorvane (PID %2).\n")
                                 .arg(record)
                                 .arg(recording->pid());
        for (Program* program : refused)
            QCOMPARE(QString::fromLocal8Bit(program->err), said);
        QTRY_VERIFY_WITH_TIMEOUT(contentsOf(record).contains("COM 1,Porta aperta\n"), kPatienceMs);
        QCOMPARE(::kill(pid_t(recording->pid()), SIGTERM), 0);
        QCOMPARE(recording->ended(), 0);
        QCOMPARE(changesIn(contentsOf(record)),
                 (QList<QByteArray>{"COM 1,Porta aperta", "COM 1,Porta chiusa"}));
    }

    // A record deleted or moved away while recording (log rotation): the
    // next line goes into a new file of that name, with its header, and the
    // program says so once.
    void recordMovedAway()
    {
        PtyPair pty;
        QTemporaryDir dir;
        const QString record = dir.filePath("record.csv");
        Program program({"--no-window", "--com1", pty.device(), "--record", record},
                        inItalian(withoutDesktop()));
        QTRY_VERIFY_WITH_TIMEOUT(contentsOf(record).contains("COM 1,Porta aperta\n"), kPatienceMs);
        QVERIFY(QFile::rename(record, record + ".1"));
        PacedLine line(pty);
        line.send(QByteArray("\x16"
                             "F")
                      .repeated(15));
        QTRY_VERIFY_WITH_TIMEOUT(contentsOf(record).contains(kIdle), kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
        QCOMPARE(changesIn(contentsOf(record + ".1")), QList<QByteArray>{"COM 1,Porta aperta"});
        QCOMPARE(
            changesIn(contentsOf(record)),
            (QList<QByteArray>{"Dispositivo 1,Accende", kIdle.trimmed(), "COM 1,Porta chiusa"}));
        QCOMPARE(QString::fromLocal8Bit(program.err),
                 QStringLiteral("sorvane: Il registro %1 è stato cancellato o sostituito: la "
                                "registrazione continua in un nuovo file %1.\n")
                     .arg(record));
    }

    // The port that will not open: the reason in the record, and an end that
    // a service manager takes as a failure.
    // The reason on standard error speaks the user's language; the record
    // keeps the window's Italian.
    void noWindowPortThatDoesNotOpen_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("in English")
            << "C.UTF-8"
            << QByteArray("sorvane: Cannot open /nonexistent/sorvane-record: "
                          "the device does not exist");
        QTest::newRow("in Italian") << "it_IT.UTF-8"
                                    << QByteArray("sorvane: Impossibile aprire "
                                                  "/nonexistent/sorvane-record: il dispositivo "
                                                  "non esiste");
    }
    void noWindowPortThatDoesNotOpen()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, said);
        QProcessEnvironment environment = withoutDesktop();
        environment.insert("LC_ALL", locale);
        Program program({"--no-window", "--com1", "/nonexistent/sorvane-record"}, environment);
        QCOMPARE(program.ended(), 1);
        const QList<QByteArray> changes = changesOf(program.out);
        QCOMPARE(changes.size(), 1);
        QVERIFY2(changes[0].startsWith(
                     "COM 1,\"Impossibile aprire /nonexistent/sorvane-record: il dispositivo "
                     "non esiste"),
                 changes[0]);
        QVERIFY2(program.err.startsWith(said), program.err.constData());
    }

    // The window records the same way, into the file it is given.
    void windowIntoAFile()
    {
        PtyPair pty;
        QTemporaryDir dir;
        const QString record = dir.filePath("record.csv");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_PLUGIN_PATH", PLUGIN_DIR);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "pressreceive"); // presses "Ricevi i dati"
        Program program({"--com1", pty.device(), "--record", record}, environment);
        QTRY_VERIFY_WITH_TIMEOUT(contentsOf(record).contains("COM 1,Porta aperta\n"), kPatienceMs);
        PacedLine line(pty);
        line.send(QByteArray("\x16"
                             "Z")
                      .repeated(15));
        QTRY_VERIFY_WITH_TIMEOUT(contentsOf(record).contains(kIdle), kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
        QCOMPARE(changesOf(contentsOf(record)),
                 (QList<QByteArray>{"COM 1,Porta aperta", "Dispositivo 2,Accende", kIdle.trimmed(),
                                    "COM 1,Porta chiusa"}));
        QCOMPARE(program.out, QByteArray());
    }

    // Without a window, another reader of the line is warned of, in the
    // record and on standard error (in the suite's English), as a warning: reception goes on, and
    // nothing says the line failed to open.
    void noWindowWarnsOfAnotherReader()
    {
        PtyPair pty;
        Program program({"--no-window", "--com1", pty.device()}, withoutDesktop());
        QTRY_VERIFY_WITH_TIMEOUT(program.out.contains("COM 1,Porta aperta\n"), kPatienceMs);
        // A terminal program that opens the line, as `cat < DEVICE` does (this
        // test holds the far end: it is the cable, not a reader).
        QProcess reader;
        reader.start("sh", {"-c", "exec sleep 600 < \"$0\"", pty.device()});
        QVERIFY(reader.waitForStarted(kPatienceMs));
        const auto endReader = qScopeGuard([&reader] {
            reader.kill();
            reader.waitForFinished(kPatienceMs);
        });
        const QByteArray warning = "COM 1,Attenzione su " + pty.device().toUtf8() + ": anche ";
        // An ordinary user's open is kept out by the line's exclusive flag;
        // root's gets in, and is warned of.
        QTRY_VERIFY_WITH_TIMEOUT(
            program.out.contains(warning) || reader.state() == QProcess::NotRunning, kPatienceMs);
        if (reader.state() == QProcess::NotRunning) {
            QVERIFY2(::geteuid() != 0, "root's reader could not open the line");
            QVERIFY2(reader.readAllStandardError().contains("busy"), "refused, but not as busy");
        } else {
            const QByteArray who =
                "sleep (PID " + QByteArray::number(reader.processId()) + ") ha aperto la linea";
            QVERIFY2(program.out.contains(who), program.out.constData());
            QTRY_VERIFY_WITH_TIMEOUT(program.err.contains("sorvane: Warning on " +
                                                          pty.device().toUtf8() + ": sleep (PID "),
                                     kPatienceMs);
        }
        for (const QByteArray& said : {program.out, program.err})
            QVERIFY2(!said.contains("Impossibile aprire") && !said.contains("Cannot open"),
                     said.constData());
        QCOMPARE(program.process.state(), QProcess::Running);

        PacedLine line(pty);
        line.send(QByteArray("\x16"
                             "F")
                      .repeated(15));
        QTRY_VERIFY_WITH_TIMEOUT(program.out.contains("Dispositivo 1,Accende\n"), kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordProgram)
#include "tst_recordprogram.moc"
