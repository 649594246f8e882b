#include "LineHolders.h"
#include "PacedLine.h"
#include "PtyPair.h"
#include "RecordContents.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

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

    Program(const QStringList& arguments, const QProcessEnvironment& environment)
    {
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
        if (!process.waitForFinished(kPatienceMs) || process.exitStatus() != QProcess::NormalExit)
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
        Program program(arguments, environment);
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

    // A full disk: said on standard error, and reception goes on to its end.
    void noWindowOnAFullDisk()
    {
        PtyPair pty;
        Program program({"--no-window", "--com1", pty.device(), "--record", "/dev/full"},
                        withoutDesktop());
        const QByteArray said = "sorvane: Impossibile scrivere il registro /dev/full: il disco è "
                                "pieno. La ricezione continua, senza registro.\n";
        QTRY_VERIFY_WITH_TIMEOUT(program.err.contains(said), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(program.pid(), pty.device()), kPatienceMs);
        QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
        QCOMPARE(program.ended(), 0);
        QCOMPARE(program.err, said);
    }

    // The port that will not open: the reason in the record, and an end that
    // a service manager takes as a failure.
    void noWindowPortThatDoesNotOpen()
    {
        Program program({"--no-window", "--com1", "/nonexistent/sorvane-record"}, withoutDesktop());
        QCOMPARE(program.ended(), 1);
        const QList<QByteArray> changes = changesOf(program.out);
        QCOMPARE(changes.size(), 1);
        QVERIFY2(changes[0].startsWith(
                     "COM 1,\"Impossibile aprire /nonexistent/sorvane-record: il dispositivo "
                     "non esiste"),
                 changes[0]);
        QVERIFY(program.err.contains("sorvane: Impossibile aprire /nonexistent/sorvane-record"));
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
};

QTEST_GUILESS_MAIN(TestRecordProgram)
#include "tst_recordprogram.moc"
