#include "BuiltProgram.h"
#include "FifoReader.h"
#include "LineHolders.h"
#include "PtyPair.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPatienceMs = BuiltProgram::kPatienceMs;

// The lines of a record on standard output, without their times.
QList<QByteArray> changesOf(const QByteArray& record)
{
    QList<QByteArray> changes;
    for (const QByteArray& line : record.split('\n'))
        if (!line.isEmpty())
            changes << line.mid(line.indexOf(',') + 1);
    return changes;
}

// The telegram sender on a pseudo-terminal of its own, as the cable: the
// device it names is the line to receive on.
struct Sender {
    QProcess process;
    QString device;

    explicit Sender(const QStringList& words)
    {
        process.start(QStringLiteral(SENDER_PATH), QStringList{"--pty", "--repeat"} + words);
        if (!process.waitForReadyRead(kPatienceMs) || !process.canReadLine())
            return;
        const QByteArray line = process.readLine().trimmed();
        if (line.startsWith("DEVICE "))
            device = QString::fromLocal8Bit(line.mid(7));
    }
    ~Sender()
    {
        process.terminate();
        if (!process.waitForFinished(kPatienceMs))
            process.kill();
    }
};

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The receiver without a window, as sorvaned and `sorvane --no-window` run
// it: the same reception, the same record, the same ends; sorvane hands
// itself over to the sorvaned beside it, or, with none there, runs by itself.
class TestSorvaned : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // sorvane with no sorvaned beside it: the same file in a folder of its
    // own (a link would lead back to the build's).
    void initTestCase()
    {
        QVERIFY(m_alone.isValid());
        const QByteArray alone = QFile::encodeName(aloneSorvane());
        QVERIFY(::link(SORVANE_PATH, alone.constData()) == 0 ||
                QFile::copy(SORVANE_PATH, aloneSorvane()));
    }

    void receivesAndEndsBySignal_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("name");       // in the system's process table
        QTest::addColumn<bool>("windowsLibraries"); // Qt's GUI in its memory
        const QStringList none;
        const QStringList noWindow{"--no-window"};
        QTest::newRow("sorvaned, SIGTERM")
            << SORVANED_PATH << none << SIGTERM << QByteArray("sorvaned") << false;
        QTest::newRow("sorvaned, SIGINT (Ctrl-C)")
            << SORVANED_PATH << none << SIGINT << QByteArray("sorvaned") << false;
        QTest::newRow("sorvaned, SIGHUP (terminal closed)")
            << SORVANED_PATH << none << SIGHUP << QByteArray("sorvaned") << false;
        QTest::newRow("sorvane --no-window, SIGTERM")
            << SORVANE_PATH << noWindow << SIGTERM << QByteArray("sorvane") << false;
        QTest::newRow("sorvane --no-window with Qt's options, SIGINT")
            << SORVANE_PATH << QStringList{"-platform", "offscreen", "--no-window", "-reverse"}
            << SIGINT << QByteArray("sorvane") << false;
        QTest::newRow("sorvane --no-window, no sorvaned beside it, SIGTERM")
            << aloneSorvane() << noWindow << SIGTERM << QByteArray("sorvane") << true;
    }
    // Reception starts at once on COM 1, the record goes to standard output,
    // and a signal ends it with status 0, the port closed and said so.
    void receivesAndEndsBySignal()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, options);
        QFETCH(int, signal);
        QFETCH(QByteArray, name);
        QFETCH(bool, windowsLibraries);
        // A line whose number another user's ended program still locks opens
        // for nobody: then another sender, the first kept so that its number
        // is not given out again.
        std::vector<std::unique_ptr<Sender>> senders;
        do
            senders.push_back(std::make_unique<Sender>(QStringList{"F*15", "1500ms"}));
        while (lockedByAnotherUser(senders.back()->device) && senders.size() < 16);
        Sender& sender = *senders.back();
        QVERIFY(!sender.device.isEmpty());
        BuiltProgram receiver(program, options + QStringList{"--com1", sender.device},
                              BuiltProgram::withoutDesktop());
        const QByteArray idle = "Dispositivi 1 e 2,Spie spente per inattività\n";
        QTRY_VERIFY2_WITH_TIMEOUT(receiver.out.contains(idle),
                                  (receiver.out + receiver.err).constData(), kPatienceMs);
        QVERIFY(holdsOpen(receiver.pid(), sender.device));
        QCOMPARE(contentsOf(QStringLiteral("/proc/%1/comm").arg(receiver.pid())).trimmed(), name);
        QCOMPARE(
            contentsOf(QStringLiteral("/proc/%1/maps").arg(receiver.pid())).contains("libQt6Gui"),
            windowsLibraries);
        QCOMPARE(::kill(pid_t(receiver.pid()), signal), 0);
        QCOMPARE(receiver.ended(), 0);
        const QList<QByteArray> changes = changesOf(receiver.out);
        QVERIFY2(changes.size() >= 4, receiver.out.constData());
        QCOMPARE(changes.mid(0, 3), (QList<QByteArray>{"COM 1,Porta aperta",
                                                       "Dispositivo 1,Accende", idle.trimmed()}));
        QCOMPARE(changes.last(), "COM 1,Porta chiusa");
        QCOMPARE(receiver.err, QByteArray());
    }

    void endsAtOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out"); // what standard output holds
        QTest::addColumn<QByteArray>("err"); // how standard error begins
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QByteArray("sorvaned " SORVANE_VERSION "\n") << QByteArray();
        QTest::newRow("--help") << QStringList{"--help"} << 0
                                << QByteArray("Usage: sorvaned [options]\n") << QByteArray();
        QTest::newRow("--no-window is the window's")
            << QStringList{"--no-window"} << 2 << QByteArray()
            << QByteArray("sorvaned: Unknown option 'no-window'.\nUsage: sorvaned [options]\n");
        QTest::newRow("Qt's options are the window's")
            << QStringList{"-platform", "offscreen"} << 2 << QByteArray()
            << QByteArray("sorvaned: Unknown option '-platform'.\n");
        // The record in the window's Italian, the message in the suite's English.
        QTest::newRow("a port that is not there")
            << QStringList{"--com1", "/nonexistent/sorvaned-com1"} << 1
            << QByteArray("COM 1,\"Impossibile aprire /nonexistent/sorvaned-com1: il dispositivo "
                          "non esiste")
            << QByteArray("sorvaned: Cannot open /nonexistent/sorvaned-com1: the device does not "
                          "exist");
    }
    // What needs no reception, and a port that will not open: the program
    // ends with the status a script or a service manager reads.
    void endsAtOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        BuiltProgram receiver(SORVANED_PATH, arguments, BuiltProgram::withoutDesktop());
        QCOMPARE(receiver.ended(), status);
        QVERIFY2(out.isEmpty() ? receiver.out.isEmpty() : receiver.out.contains(out),
                 receiver.out.constData());
        QVERIFY2(err.isEmpty() ? receiver.err.isEmpty() : receiver.err.startsWith(err),
                 receiver.err.constData());
    }

    void neverWaitsForStandardError_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("readerGone"); // else a reader that stopped reading
        for (const bool gone : {false, true}) {
            const char* reader = gone ? "its reader gone" : "full, nobody reading";
            QTest::addRow("sorvaned, %s", reader) << SORVANED_PATH << QStringList() << gone;
            QTest::addRow("sorvane --no-window, %s", reader)
                << SORVANE_PATH << QStringList{"--no-window"} << gone;
        }
    }
    // Standard error is a pipe that takes nothing: the message of a port
    // that will not open is dropped, whole, and the program ends with the
    // status it would have had.
    void neverWaitsForStandardError()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, options);
        QFETCH(bool, readerGone);
        QTemporaryDir folder;
        FifoReader reader(folder.filePath("stderr"));
        QVERIFY(reader.isValid());
        int pipe[2] = {-1, -1};
        if (readerGone) {
            QCOMPARE(::pipe2(pipe, O_CLOEXEC), 0);
            ::close(pipe[0]);
        } else {
            QVERIFY(reader.fill());
        }
        QProcess receiver;
        receiver.setProcessEnvironment(BuiltProgram::withoutDesktop());
        receiver.setStandardOutputFile(QProcess::nullDevice());
        if (readerGone)
            receiver.setChildProcessModifier([end = pipe[1]] { ::dup2(end, STDERR_FILENO); });
        else
            receiver.setStandardErrorFile(reader.path());
        receiver.start(program, options + QStringList{"--com1", "/nonexistent/sorvaned-com1"});
        if (readerGone)
            ::close(pipe[1]);
        const bool ended = receiver.waitForFinished(kPatienceMs);
        if (!ended)
            receiver.kill();
        QVERIFY2(ended, "still waiting for standard error");
        QCOMPARE(receiver.exitStatus(), QProcess::NormalExit);
        QCOMPARE(receiver.exitCode(), 1);
        // Nothing went in after the reader's own bytes, not even a part.
        if (!readerGone) {
            const QByteArray held = reader.read();
            QVERIFY(!held.isEmpty());
            QCOMPARE(held, QByteArray(held.size(), '#'));
        }
    }

    // The help says what the receiver does, and offers none of the window's
    // options.
    void helpOffersNoneOfTheWindows()
    {
        BuiltProgram receiver(SORVANED_PATH, {"--help"}, BuiltProgram::withoutDesktop());
        QCOMPARE(receiver.ended(), 0);
        const QString help = QString::fromLocal8Bit(receiver.out);
        QVERIFY2(help.contains("without a window"), qPrintable(help));
        for (const char* option : {"--com1 <DEVICE>", "--com2 <DEVICE>", "--record <FILE>",
                                   "--list-ports", "--version", "--help"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QVERIFY(!help.contains("--no-window"));
        QVERIFY(!help.contains("-platform"));
    }

private:
    QString aloneSorvane() const { return m_alone.filePath(QStringLiteral("sorvane")); }

    QTemporaryDir m_alone{QStringLiteral(TEST_ROOM "/sorvane-alone-XXXXXX")};
};

QTEST_GUILESS_MAIN(TestSorvaned)
#include "tst_sorvaned.moc"
