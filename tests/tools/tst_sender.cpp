#include "PtyPair.h"
#include "Script.h"
#include "Transmitter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <sys/ioctl.h>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::vector<Step>)
Q_DECLARE_METATYPE(Transmitter::Pacing)

namespace {

using namespace std::chrono_literals;

constexpr int kPatienceMs = 10'000;

// The telegrams of these commands, back to back, as they go on the line.
QByteArray telegrams(const QByteArray& commands)
{
    QByteArray line;
    for (const char command : commands) {
        line += kSyncCharacter;
        line += command;
    }
    return line;
}

std::vector<std::string> toWords(const QStringList& list)
{
    std::vector<std::string> words;
    for (const QString& word : list)
        words.push_back(word.toStdString());
    return words;
}

// What the pty master receives until `count` bytes are in or the line stays silent.
QByteArray receiveBytes(PtyPair& pty, qsizetype count)
{
    QByteArray received;
    while (received.size() < count) {
        const QByteArray more = pty.receive(kPatienceMs);
        if (more.isEmpty())
            break;
        received += more;
    }
    return received;
}

// What arrives on a receiver's fd until `enough` says so or the patience runs out.
QByteArray readUntil(int fd, const std::function<bool(const QByteArray&)>& enough)
{
    QByteArray received;
    const QDeadlineTimer deadline(kPatienceMs);
    while (!enough(received) && !deadline.hasExpired()) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0 || !(ready.revents & POLLIN))
            break;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    return received;
}

// Whether the process holds the master of the pseudo-terminal /dev/pts/N
// named by the device.
bool holdsMasterOf(qint64 pid, const QByteArray& device)
{
    const QByteArray index = device.mid(int(std::strlen("/dev/pts/")));
    const QString folder = QStringLiteral("/proc/%1/").arg(pid);
    const QDir fds(folder + "fd");
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (!QFileInfo(fds.filePath(fd)).symLinkTarget().endsWith("ptmx"))
            continue;
        QFile info(folder + "fdinfo/" + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("tty-index:") && line.mid(10).trimmed() == index)
                return true;
    }
    return false;
}

// The device end of the sender's own pty, opened only while the sender holds
// its master: a sender that has ended let its number go, and the same name
// may by then be another program's line (another test's, beside this one).
int openSendersDevice(const QProcess& sender, const QByteArray& device)
{
    if (!holdsMasterOf(sender.processId(), device))
        return -1;
    const int fd = ::open(device.constData(), O_RDONLY | O_NOCTTY);
    if (fd >= 0 && !holdsMasterOf(sender.processId(), device)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A receiver on the device end of the sender's own pty, raw as the program
// sets it; closed when it goes.
struct DeviceEnd {
    int fd = -1;
    DeviceEnd(const QProcess& sender, const QByteArray& device)
        : fd(openSendersDevice(sender, device))
    {
        termios settings{};
        if (fd >= 0 && ::tcgetattr(fd, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(fd, TCSANOW, &settings);
        }
    }
    ~DeviceEnd() { close(); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Characters waiting that nobody has read.
    int waiting() const
    {
        int count = -1;
        return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
    }
};

// Starts the sender on a pty of its own; the device it names, or empty. What
// it sends before the receiver opens the device is lost, as on a cable: the
// scripts begin with a silence that gives the test time to open it.
QByteArray startOnOwnPty(QProcess& sender, const QStringList& arguments)
{
    sender.start(SENDER_PATH, QStringList{"--pty"} + arguments);
    if (!sender.waitForReadyRead(kPatienceMs) || !sender.canReadLine())
        return {};
    const QByteArray line = sender.readLine().trimmed();
    return line.startsWith("DEVICE /dev/") ? line.mid(int(std::strlen("DEVICE "))) : QByteArray();
}

// A clock that the test runs: it stands still while the sender works, and a
// sleep lasts exactly as long as asked.
class FakeTime : public LineClock::Time {
public:
    LineClock::Clock::time_point now() override { return m_now; }
    void sleepFor(LineClock::Clock::duration length) override { m_now += length; }
    std::chrono::nanoseconds elapsed() const { return m_now - kStart; }

private:
    static constexpr LineClock::Clock::time_point kStart{std::chrono::hours(1)};
    LineClock::Clock::time_point m_now = kStart;
};

void verifyLine300_8N1Raw(const termios& line)
{
    QCOMPARE(cfgetispeed(&line), speed_t(B300));
    QCOMPARE(cfgetospeed(&line), speed_t(B300));
    QCOMPARE(line.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t(CS8));
    QVERIFY(line.c_cflag & CLOCAL);
    QCOMPARE(line.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(line.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), tcflag_t(0));
    QCOMPARE(line.c_oflag & OPOST, tcflag_t(0));
}

} // namespace

class TestSender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsScript_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::newRow("one telegram") << QStringList{"F"} << std::vector{Step::telegrams('F', 1)};
        QTest::newRow("a run") << QStringList{"Z*15"} << std::vector{Step::telegrams('Z', 15)};
        QTest::newRow("a pause") << QStringList{"1500ms"} << std::vector{Step::silence(1500ms)};
        QTest::newRow("any character is sent, even a digit or a star")
            << QStringList{"7", "**2", "x*1"}
            << std::vector{Step::telegrams('7', 1), Step::telegrams('*', 2),
                           Step::telegrams('x', 1)};
        QTest::newRow("a demo cycle")
            << QStringList{"F*15", "1500ms", "P*15", "1500ms", "d"}
            << std::vector{Step::telegrams('F', 15), Step::silence(1500ms),
                           Step::telegrams('P', 15), Step::silence(1500ms),
                           Step::telegrams('d', 1)};
    }
    void readsScript()
    {
        QFETCH(QStringList, words);
        QFETCH(std::vector<Step>, steps);
        const Script script = parseScript(toWords(words));
        QCOMPARE(script.error, std::string());
        QVERIFY(script.steps == steps);
    }

    void refusesScript_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("badWord");
        QTest::newRow("empty script") << QStringList{} << "";
        QTest::newRow("zero telegrams") << QStringList{"F*0"} << "F*0";
        QTest::newRow("count without command") << QStringList{"*0"} << "*0";
        QTest::newRow("count not a number") << QStringList{"F*x"} << "F*x";
        QTest::newRow("count missing") << QStringList{"F*"} << "F*";
        QTest::newRow("negative count") << QStringList{"F*-2"} << "F*-2";
        QTest::newRow("count too large") << QStringList{"F*99999999999"} << "F*99999999999";
        QTest::newRow("seconds") << QStringList{"12s"} << "12s";
        QTest::newRow("pause without number") << QStringList{"ms"} << "ms";
        QTest::newRow("zero pause") << QStringList{"0ms"} << "0ms";
        QTest::newRow("several characters") << QStringList{"FP"} << "FP";
        QTest::newRow("bad word among good ones") << QStringList{"F*3", "200ms", "Zd", "P"} << "Zd";
    }
    void refusesScript()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, badWord);
        const Script script = parseScript(toWords(words));
        QVERIFY(script.steps.empty());
        QVERIFY(!script.error.empty());
        QVERIFY2(QString::fromStdString(script.error).contains('"' + badWord + '"') ||
                     badWord.isEmpty(),
                 script.error.c_str());
    }

    // When each character goes on the line, on a clock the test runs: at
    // 300 bit/s, 10 bits a character, character k goes k/30 s after the first,
    // later by every pause before it; without pacing, only the pauses count.
    void releasesEachCharacterOnTime_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<Transmitter::Pacing>("pacing");
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QList<int>>("silenceMs"); // before each telegram, all pauses so far
        const auto lineRate = Transmitter::Pacing::LineRate;
        QTest::newRow("one telegram")
            << QStringList{"F"} << lineRate << QByteArray("F") << QList<int>{0};
        QTest::newRow("a run") << QStringList{"Z*3"} << lineRate << QByteArray("ZZZ")
                               << QList<int>{0, 0, 0};
        QTest::newRow("a pause first")
            << QStringList{"1000ms", "F"} << lineRate << QByteArray("F") << QList<int>{1000};
        QTest::newRow("every pause, at its length")
            << QStringList{"F", "100ms", "P", "200ms", "Z"} << lineRate << QByteArray("FPZ")
            << QList<int>{0, 100, 300};
        QTest::newRow("the demo's pauses")
            << QStringList{"F*2", "1500ms", "P*2", "1500ms", "Z*2", "1500ms", "d"} << lineRate
            << QByteArray("FFPPZZd") << QList<int>{0, 0, 1500, 1500, 3000, 3000, 4500};
        QTest::newRow("pauses back to back") << QStringList{"F", "100ms", "200ms", "Z"} << lineRate
                                             << QByteArray("FZ") << QList<int>{0, 300};
        QTest::newRow("a long run does not drift")
            << QStringList{"d*1500"} << lineRate << QByteArray(1500, 'd') << QList<int>(1500, 0);
        QTest::newRow("fast: the pauses only")
            << QStringList{"F*2", "100ms", "P", "200ms", "Z"} << Transmitter::Pacing::Fast
            << QByteArray("FFPZ") << QList<int>{0, 0, 100, 300};
    }
    void releasesEachCharacterOnTime()
    {
        QFETCH(QStringList, words);
        QFETCH(Transmitter::Pacing, pacing);
        QFETCH(QByteArray, commands);
        QFETCH(QList<int>, silenceMs);
        const Script script = parseScript(toWords(words));
        QCOMPARE(script.error, std::string());

        FakeTime time;
        QByteArray sent;
        std::vector<std::chrono::nanoseconds> sentAt;
        const std::atomic<bool> stop{false};
        Transmitter transmitter(
            [&](unsigned char character) {
                sent += char(character);
                sentAt.push_back(time.elapsed());
                return Line::Sent::Taken;
            },
            pacing, stop, time);
        QVERIFY(transmitter.play(script.steps));

        QCOMPARE(sent.toHex(' '), telegrams(commands).toHex(' '));
        for (qsizetype k = 0; k < sent.size(); ++k) {
            const std::chrono::nanoseconds pace =
                pacing == Transmitter::Pacing::LineRate
                    ? std::chrono::nanoseconds(k * 1'000'000'000 / 30)
                    : 0ns;
            const auto due = pace + std::chrono::milliseconds(silenceMs[k / 2]);
            const auto off = std::chrono::duration_cast<std::chrono::microseconds>(sentAt[k] - due);
            QVERIFY2(
                off == 0us,
                qPrintable(
                    QStringLiteral("character %1: %2 us off").arg(k).arg(qint64(off.count()))));
        }
    }

    // On the real clock, however loaded the machine: never faster than
    // 30 characters a second.
    void notFasterThanTheLine()
    {
        PtyPair pty;
        QVERIFY(pty.isValid());
        QElapsedTimer clock;
        clock.start();
        QProcess sender;
        sender.start(SENDER_PATH, {"--device", pty.device(), "1000ms", "F*40"});
        const QByteArray expected = telegrams(QByteArray(40, 'F'));
        QCOMPARE(receiveBytes(pty, expected.size()).toHex(' '), expected.toHex(' '));
        // The pause, then 79 character times from the first character to the last.
        constexpr qint64 kAtLeastMs = 1000 + 79 * 1000 / 30;
        QVERIFY2(clock.elapsed() >= kAtLeastMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(sender.waitForFinished(kPatienceMs));
    }

    void sendsOnDevice_data()
    {
        QTest::addColumn<QStringList>("pacing");
        QTest::newRow("at line rate") << QStringList{};
        QTest::newRow("fast") << QStringList{"--fast"};
    }
    void sendsOnDevice()
    {
        QFETCH(QStringList, pacing);
        PtyPair pty;
        QVERIFY(pty.isValid());
        QProcess sender;
        sender.start(SENDER_PATH, QStringList{"--device", pty.device()} + pacing +
                                      QStringList{"F*3", "Z", "20ms", "d"});

        const QByteArray expected = telegrams("FFFZd");
        QCOMPARE(receiveBytes(pty, expected.size()).toHex(' '), expected.toHex(' '));
        QVERIFY(sender.waitForFinished(kPatienceMs));
        QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sender.exitCode(), 0);
        QCOMPARE(pty.receive(0), QByteArray());
        verifyLine300_8N1Raw(pty.deviceSettings());
    }

    // The receiver opens the device end after the sender started, closes it
    // and opens it again, as a user pressing Ricevi and Blocca does.
    void feedsItsOwnPtyToAReceiverThatComesAndGoes()
    {
        QProcess sender;
        sender.start(SENDER_PATH, {"--pty", "--repeat", "F", "Z"});
        QTRY_VERIFY_WITH_TIMEOUT(sender.canReadLine(), kPatienceMs);
        const QByteArray line = sender.readLine().trimmed();
        QVERIFY2(line.startsWith("DEVICE /dev/"), line.constData());
        const QByteArray device = line.mid(int(std::strlen("DEVICE ")));

        const QByteArray pattern = telegrams("FZ");
        for (int session = 1; session <= 2; ++session) {
            const int fd = openSendersDevice(sender, device);
            QVERIFY2(fd >= 0, "the sender no longer holds its pty");
            const auto closeDevice = qScopeGuard([fd] { ::close(fd); });
            termios settings{};
            QCOMPARE(::tcgetattr(fd, &settings), 0);
            verifyLine300_8N1Raw(settings);
            ::cfmakeraw(&settings);
            QCOMPARE(::tcsetattr(fd, TCSANOW, &settings), 0);

            const QByteArray received = readUntil(fd, [&](const QByteArray& r) {
                return r.size() >= 3 * pattern.size() && r.contains(pattern);
            });
            // Characters sent while nobody listened are lost; from the first
            // whole telegram on, the stream is the script over and over.
            const QByteArray stream = received.mid(received.indexOf(pattern));
            QVERIFY2(stream.size() >= pattern.size() &&
                         pattern.repeated(stream.size() / pattern.size() + 1).startsWith(stream),
                     received.toHex(' ').constData());
            QCOMPARE(sender.state(), QProcess::Running);
        }

        sender.terminate();
        QVERIFY(sender.waitForFinished(kPatienceMs));
        QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sender.exitCode(), 0);
    }

    // A receiver may hold the device through two handles for a while, and let
    // go of one of them (a serial terminal that reopens the line does): the
    // handle that stays keeps the stream coming.
    void feedsAReceiverThatOpensTheDeviceTwice()
    {
        QProcess sender;
        const QByteArray device = startOnOwnPty(sender, {"--repeat", "F"});
        QVERIFY(!device.isEmpty());
        auto look = std::make_unique<DeviceEnd>(sender, device);
        DeviceEnd port(sender, device);
        QVERIFY(look->fd >= 0 && port.fd >= 0);
        look.reset();

        const QByteArray pattern = telegrams("F");
        const QByteArray received = readUntil(
            port.fd, [&](const QByteArray& r) { return r.size() >= 10 * pattern.size(); });
        QVERIFY2(received.size() >= 10 * pattern.size(), received.toHex(' ').constData());
        sender.terminate();
        QVERIFY(sender.waitForFinished(kPatienceMs));
    }

    // A one-shot script on the sender's own pty reaches its receiver whole,
    // however late the receiver reads: the sender keeps the line up until
    // everything has been read.
    void ownPtyWaitsForTheReceiverToReadAll_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("at line rate, the last telegram too")
            << QStringList{"1000ms", "F*5", "Z"} << telegrams("FFFFFZ");
        QTest::newRow("fast, read only once all is waiting")
            << QStringList{"--fast", "1000ms", "F*100"} << telegrams(QByteArray(100, 'F'));
    }
    void ownPtyWaitsForTheReceiverToReadAll()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        QProcess sender;
        const QByteArray device = startOnOwnPty(sender, arguments);
        QVERIFY(!device.isEmpty());
        DeviceEnd receiver(sender, device);
        QVERIFY2(receiver.fd >= 0, std::strerror(errno));

        // Nothing read until the whole script waits on the line.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.waiting(), int(expected.size()), kPatienceMs);
        QCOMPARE(sender.state(), QProcess::Running);
        const QByteArray received = readUntil(
            receiver.fd, [&](const QByteArray& r) { return r.size() >= expected.size(); });
        QCOMPARE(received.toHex(' '), expected.toHex(' '));
        QVERIFY(sender.waitForFinished(kPatienceMs));
        QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sender.exitCode(), 0);
    }

    // A receiver that goes away, or that never reads, does not keep the
    // sender for ever.
    void ownPtyLetsGoOfAReceiver_data()
    {
        QTest::addColumn<bool>("closes");
        QTest::newRow("that closes the device") << true;
        QTest::newRow("that never reads") << false;
    }
    void ownPtyLetsGoOfAReceiver()
    {
        QFETCH(bool, closes);
        QProcess sender;
        const QByteArray device = startOnOwnPty(sender, {"--fast", "1000ms", "F*100"});
        QVERIFY(!device.isEmpty());
        DeviceEnd receiver(sender, device);
        QVERIFY(receiver.fd >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.waiting(), 200, kPatienceMs);
        if (closes)
            receiver.close();
        // Closed: at once. Never read: after its few seconds of patience.
        QVERIFY(sender.waitForFinished(closes ? 2000 : kPatienceMs));
        QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sender.exitCode(), 0);
    }

    void stopsCleanlyOnSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void stopsCleanlyOnSignal()
    {
        QFETCH(int, signal);
        PtyPair pty;
        QProcess sender;
        sender.start(SENDER_PATH, {"--device", pty.device(), "--repeat", "F"});
        QVERIFY(!receiveBytes(pty, 1).isEmpty()); // running, signal handlers in place

        QCOMPARE(::kill(pid_t(sender.processId()), signal), 0);
        QVERIFY(sender.waitForFinished(kPatienceMs));
        QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sender.exitCode(), 0);
    }

    // Asked for, the usage goes to standard output and is no mistake; it
    // explains every option, the line that --pty prints, the words of a
    // script and the command characters.
    void printsHelp_data()
    {
        QTest::addColumn<QByteArray>("explains");
        QTest::newRow("--device") << QByteArray("--device PATH  sends on the serial device PATH");
        QTest::newRow("--pty") << QByteArray("--pty          makes a virtual line");
        QTest::newRow("the DEVICE line") << QByteArray("DEVICE /dev/pts/N");
        QTest::newRow("what the DEVICE line names")
            << QByteArray("naming the device end that the receiver opens");
        QTest::newRow("--repeat") << QByteArray("--repeat       plays the script again");
        QTest::newRow("--fast") << QByteArray("--fast         sends without the 300 bit/s");
        QTest::newRow("--help") << QByteArray("--help         prints this help");
        QTest::newRow("one telegram") << QByteArray("C      one telegram");
        QTest::newRow("N telegrams") << QByteArray("C*N    N telegrams of C");
        QTest::newRow("a pause") << QByteArray("NNNms  a pause");
        QTest::newRow("F and P") << QByteArray(
            "F  device 1 switched on     P  device 1 switched off");
        QTest::newRow("Z and d") << QByteArray(
            "Z  device 2 switched on     d  device 2 switched off");
        QTest::newRow("the exit status") << QByteArray("Exit status: 0 when");
    }
    void printsHelp()
    {
        QFETCH(QByteArray, explains);
        QProcess sender;
        sender.start(SENDER_PATH, {"--help"});
        QVERIFY(sender.waitForFinished(kPatienceMs));
        QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sender.exitCode(), 0);
        QCOMPARE(sender.readAllStandardError(), QByteArray());
        const QByteArray usage = sender.readAllStandardOutput();
        QVERIFY2(usage.startsWith("usage: sorvane-sender (--device PATH | --pty) [--repeat] "
                                  "[--fast] WORD...\n"),
                 usage.constData());
        QVERIFY2(usage.contains(explains), usage.constData());
    }

    // Refused starts send nothing: not a character on the line, no DEVICE line.
    void refusesToStart_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "@device" stands for the pty's device end
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("mentions");
        const QString missing = "/nonexistent/sorvane-sender-device";
        QTest::newRow("missing device") << QStringList{"--device", missing, "F"} << 1
                                        << QStringList{missing, std::strerror(ENOENT)};
        QTest::newRow("unreadable script")
            << QStringList{"--device", "@device", "F", "Z*2", "F*x"} << 2 << QStringList{"F*x"};
        QTest::newRow("unreadable script, own pty")
            << QStringList{"--pty", "F", "12s"} << 2 << QStringList{"12s"};
        QTest::newRow("empty script")
            << QStringList{"--device", "@device"} << 2 << QStringList{"script"};
        QTest::newRow("no line") << QStringList{"F"} << 2 << QStringList{"usage:"};
        QTest::newRow("two lines")
            << QStringList{"--pty", "--device", "@device", "F"} << 2 << QStringList{"usage:"};
        QTest::newRow("unknown option")
            << QStringList{"--loud", "--pty", "F"} << 2 << QStringList{"--loud", "usage:"};
    }
    void refusesToStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, mentions);
        PtyPair pty;
        arguments.replaceInStrings("@device", pty.device());
        QProcess sender;
        sender.start(SENDER_PATH, arguments);
        QVERIFY(sender.waitForFinished(kPatienceMs));

        QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sender.exitCode(), exitCode);
        const QString errors = QString::fromLocal8Bit(sender.readAllStandardError());
        for (const QString& mention : mentions)
            QVERIFY2(errors.contains(mention), qPrintable(errors));
        QCOMPARE(sender.readAllStandardOutput(), QByteArray());
        QCOMPARE(pty.receive(0), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestSender)
#include "tst_sender.moc"
