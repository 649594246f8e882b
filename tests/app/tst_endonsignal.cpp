#include "EndOnSignal.h"
#include "LineHolders.h"
#include "PtyPair.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <csignal>
#include <optional>
#include <sys/types.h>
#include <thread>
#include <utility>

namespace {

constexpr int kPatienceMs = 20'000;

std::optional<void (*)(int)> handlerOf(int signal)
{
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0)
        return std::nullopt;
    return now.sa_handler;
}

QString signalNames(const QList<int>& signals_)
{
    QStringList names;
    for (const int signal : signals_)
        names << QString::fromLatin1(sigabbrev_np(signal));
    return names.join(' ');
}

} // namespace

class TestEndOnSignal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test finds the signals as a process starts with them.
    void cleanup()
    {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, SIG_DFL);
    }

    void signalIsTaken_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT (Ctrl-C)") << SIGINT;
        QTest::newRow("SIGHUP (terminal closed)") << SIGHUP;
    }
    // The signal reaches the event loop instead of ending the process.
    void signalIsTaken()
    {
        QFETCH(int, signal);
        EndOnSignal endOnSignal;
        endOnSignal.listen();
        QList<int> received;
        connect(&endOnSignal, &EndOnSignal::received, this, [&](int s) { received << s; });
        ::raise(signal);
        QTRY_COMPARE(received, QList<int>{signal});
    }

    void handlersOnceItIsGone_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("passedOn");
        for (const auto& [signal, name] :
             {std::pair{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, std::pair{SIGHUP, "SIGHUP"}}) {
            QTest::addRow("%s, none passed on: its usual effect again", name) << signal << false;
            QTest::addRow("%s, one passed on: the program ends, the rest ignored", name)
                << signal << true;
        }
    }
    void handlersOnceItIsGone()
    {
        QFETCH(int, signal);
        QFETCH(bool, passedOn);
        QCOMPARE(handlerOf(signal), std::optional(SIG_DFL));
        {
            EndOnSignal endOnSignal;
            endOnSignal.listen();
            QVERIFY(handlerOf(signal) != std::optional(SIG_DFL));
            if (passedOn) {
                QSignalSpy received(&endOnSignal, &EndOnSignal::received);
                ::raise(signal);
                QTRY_COMPARE(received.size(), 1);
            }
        }
        QCOMPARE(handlerOf(signal), std::optional(passedOn ? SIG_IGN : SIG_DFL));
    }

    void startedIgnoredStaysIgnored_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGHUP (under nohup)") << SIGHUP;
        QTest::newRow("SIGINT (in the background of a shell)") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
    }
    // A signal that the program was started with ignored stays ignored, while
    // the others are caught, and after it is gone too.
    void startedIgnoredStaysIgnored()
    {
        QFETCH(int, signal);
        std::signal(signal, SIG_IGN);
        {
            EndOnSignal endOnSignal;
            endOnSignal.listen();
            QCOMPARE(handlerOf(signal), std::optional(SIG_IGN));
            for (const int other : {SIGTERM, SIGINT, SIGHUP})
                if (other != signal)
                    QVERIFY(handlerOf(other) != std::optional(SIG_DFL) &&
                            handlerOf(other) != std::optional(SIG_IGN));
            QSignalSpy received(&endOnSignal, &EndOnSignal::received);
            ::raise(signal);
            const int other = signal == SIGTERM ? SIGINT : SIGTERM;
            ::raise(other);
            QTRY_COMPARE(received.size(), 1);
            QCOMPARE(received.at(0).at(0).toInt(), other);
        }
        QCOMPARE(handlerOf(signal), std::optional(SIG_IGN));
    }

    void endedFromTheTerminal_data()
    {
        QTest::addColumn<QList<int>>("signals_");
        QTest::addColumn<bool>("untilGone"); // the last one again and again until it is gone
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << false;
        QTest::newRow("SIGINT (Ctrl-C)") << QList<int>{SIGINT} << false;
        QTest::newRow("SIGHUP (terminal closed)") << QList<int>{SIGHUP} << false;
        QTest::newRow("terminal closed: three hang-ups")
            << QList<int>{SIGHUP, SIGHUP, SIGHUP} << false;
        QTest::newRow("hang-up, SIGTERM, Ctrl-C") << QList<int>{SIGHUP, SIGTERM, SIGINT} << false;
        QTest::newRow("SIGTERM twice") << QList<int>{SIGTERM, SIGTERM} << false;
        QTest::newRow("hang-ups until it is gone") << QList<int>{SIGHUP} << true;
    }
    // The built program, receiving on COM 1 (given by --com1), ended from its
    // terminal by one signal or by several in quick succession, ends as
    // through its close box: it closes the line as it goes, so the next
    // program to open it finds no lock file of a program that is gone, and it
    // ends well, not killed.
    void endedFromTheTerminal()
    {
        QFETCH(QList<int>, signals_);
        QFETCH(bool, untilGone);
        if (!QFileInfo(QStringLiteral("/run/lock")).isWritable() &&
            !QFileInfo(QStringLiteral("/var/lock")).isWritable())
            QSKIP("the port keeps no lock file on this machine (no lock folder it may write)");
        PtyPair pty;
        QVERIFY(pty.isValid());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_PLUGIN_PATH", PLUGIN_DIR);
        env.insert("QT_QPA_GENERIC_PLUGINS", "pressreceive"); // presses "Ricevi i dati"
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(PROGRAM_PATH, QStringList{"--com1", pty.device()});
        QVERIFY(program.waitForStarted(kPatienceMs));
        const pid_t pid = pid_t(program.processId());
        // The port open and locked, not only the look at the line before it.
        QTRY_VERIFY_WITH_TIMEOUT(
            holdsOpen(pid, pty.device()) && !lockFilesOf(pty.device()).isEmpty(), kPatienceMs);
        const QStringList locks = lockFilesOf(pty.device());

        // As a closing terminal sends them: a few milliseconds apart.
        for (const int signal : signals_) {
            QCOMPARE(::kill(pid, signal), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        bool gone = false;
        for (const QDeadlineTimer deadline(kPatienceMs); untilGone && !gone;) {
            QVERIFY(!deadline.hasExpired());
            QCOMPARE(::kill(pid, signals_.last()), 0);
            gone = program.waitForFinished(1);
        }
        QVERIFY(gone || program.waitForFinished(kPatienceMs));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("killed by %1 after %2")
                                .arg(sigabbrev_np(program.exitCode()), signalNames(signals_))));
        QCOMPARE(program.exitCode(), 0);
        for (const QString& lock : locks)
            QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock + " stayed behind"));
    }
};

QTEST_MAIN(TestEndOnSignal)
#include "tst_endonsignal.moc"
