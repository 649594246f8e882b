#include "CpuTime.h"
#include "FakeLineKeeper.h"
#include "FakeSerialLine.h"
#include "PtyPair.h"
#include "SerialComponent.h"

#include "DeviceNames.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

QByteArray allByteValues()
{
    QByteArray bytes;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never reach the
    // bound. From 128 up, char(value) may be negative, but the bit pattern is kept.
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

// What the component said about its failures.
struct Failures {
    QList<PortFailure> said;
    explicit Failures(SerialComponent& comm)
    {
        QObject::connect(&comm, &SerialComponent::failed, &comm,
                         [this](const PortFailure& failure) { said << failure; });
    }
    QString last() const
    {
        if (said.isEmpty())
            return "none";
        return QString("kind %1 on %2").arg(said.last().what.index()).arg(said.last().device);
    }
};

// A link named by bytes, removed with the object: Qt removes a folder by
// names it can decode, and would leave one that is not UTF-8 behind.
struct LinkByBytes {
    QByteArray name;
    bool made;
    LinkByBytes(const QString& target, QByteArray linkName)
        : name(std::move(linkName)),
          made(::symlink(target.toLocal8Bit().constData(), name.constData()) == 0)
    {
    }
    ~LinkByBytes()
    {
        if (made)
            ::unlink(name.constData());
    }
    LinkByBytes(const LinkByBytes&) = delete;
    LinkByBytes& operator=(const LinkByBytes&) = delete;
};

// COM 1 on the device end of a fresh pty pair, at the line's settings.
struct Line {
    PtyPair pty;
    SerialComponent comm;
    Failures failures{comm};

    Line()
    {
        // No port number is chosen, so the tests rely on MSComm starting at COM 1.
        comm.setPortConfiguration({.com1 = PortChoice{pty.device()}});
        comm.setSettings("300,N,8,1");
    }
    // Opens the port and waits for the look before it to end.
    bool open()
    {
        comm.setPortOpen(true);
        // isOpening() turns false after a refusal as well as after success, so portOpen() has to
        // be asked too. The wait runs the event loop, which the look needs in order to report
        // back.
        return QTest::qWaitFor([this] { return !comm.isOpening(); }, 10000) && comm.portOpen();
    }
};

// COM 1 on a line that writes down what is done with it, kept by a keeper
// that does likewise.
struct FakeLine {
    FakeSerialLine* line = new FakeSerialLine;
    FakeLineKeeper* keeper = new FakeLineKeeper;
    SerialComponent comm{std::unique_ptr<SerialLine>(line), std::unique_ptr<LineKeeper>(keeper)};
    Failures failures{comm};

    FakeLine()
    {
        // A path that need not exist: the fakes only note it, and no device of the machine is
        // touched.
        comm.setPortConfiguration({.com1 = PortChoice{"/nonexistent/ttyUSB0"}});
        comm.setSettings("300,N,8,1");
    }
};

} // namespace

class TestMSComm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensRaw300Baud8N1()
    {
        Line line;
        QVERIFY(line.pty.isValid());
        QVERIFY2(line.open(), qPrintable(line.failures.last()));
        QVERIFY(line.failures.said.isEmpty());

        const termios tio = line.pty.deviceSettings();
        QCOMPARE(cfgetispeed(&tio), speed_t(B300));
        QCOMPARE(cfgetospeed(&tio), speed_t(B300));
        // CSIZE is a field of several bits, so the whole field is compared; testing for CS8 alone
        // would not be the same check.
        QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
        // Any of these flags would alter or hold back telegram bytes: ICANON waits for a line end,
        // ISIG turns 0x03 into a signal, and ICRNL below turns 0x0D into 0x0A.
        QCOMPARE(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
        QCOMPARE(tio.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF), tcflag_t(0));
        QCOMPARE(tio.c_oflag & OPOST, tcflag_t(0));
    }

    void passesEveryByteUnchanged()
    {
        Line line;
        QVERIFY(line.open());
        // 512 bytes, with each value twice. Among them are 0x00, 0x03, 0x0D, 0x11 and 0x13, which
        // a terminal not in raw mode may swallow or change.
        const QByteArray sent = allByteValues() + allByteValues();
        QVERIFY(line.pty.send(sent));

        QString received;
        // The condition is evaluated again and again, and that is sound here: input() takes out
        // what it returns, so each pass appends only new bytes.
        QTRY_VERIFY_WITH_TIMEOUT((received += line.comm.input()).size() >= sent.size(), 5000);
        QCOMPARE(received.size(), sent.size());
        // input() gives one UTF-16 unit per byte, with values 0 to 255. The cast to quint8 comes
        // first because a signed char holding 0xE9 is -23 and would widen to 0xFFE9.
        for (int i = 0; i < sent.size(); ++i)
            QCOMPARE(received.at(i).unicode(), char16_t(quint8(sent.at(i))));
        QCOMPARE(line.pty.receive(200), QByteArray()); // nothing sent, nothing echoed
    }

    void readsChunksAsTheyWait()
    {
        Line line;
        QVERIFY(line.open());
        QVERIFY(line.pty.send("abc"));
        QTRY_COMPARE(line.comm.inBufferCount(), 3);
        QCOMPARE(line.comm.input(), "abc");
        QCOMPARE(line.comm.inBufferCount(), 0);
        QCOMPARE(line.comm.input(), QString());

        // The length is given because a plain literal would end at the zero byte and send only
        // "d".
        QVERIFY(line.pty.send(QByteArray("d\0e", 3)));
        QTRY_COMPARE(line.comm.inBufferCount(), 3);
        QCOMPARE(line.comm.input(), QString::fromLatin1("d\0e", 3));

        // Until here input() took all that waited. With a length of 2, three waiting bytes come as
        // "fg" and then "h": the last piece may be shorter, and input() does not wait to fill it.
        line.comm.setInputLen(2);
        QVERIFY(line.pty.send("fgh"));
        QTRY_COMPARE(line.comm.inBufferCount(), 3);
        QCOMPARE(line.comm.input(), "fg");
        QCOMPARE(line.comm.inBufferCount(), 1);
        QCOMPARE(line.comm.input(), "h");
    }

    // A name is bytes to the system: one that is not UTF-8 reaches open()
    // unchanged.
    void opensByANameThatIsNotUtf8()
    {
        Line line;
        QTemporaryDir links;
        const QByteArray name = QFile::encodeName(links.path()) + "/com\xe8\xff";
        const LinkByBytes link(line.pty.device(), name);
        QVERIFY(link.made);
        line.comm.setPortConfiguration({.com1 = PortChoice{deviceNameFromBytes(name)}});
        QCOMPARE(deviceNameBytes(line.comm.device()), name);
        QVERIFY2(line.open(), qPrintable(line.failures.last()));
        QVERIFY(line.pty.send("x"));
        QTRY_COMPARE(line.comm.inBufferCount(), 1);
        QCOMPARE(line.comm.input(), "x");
    }

    void startsEmptyAfterOpen()
    {
        Line line;
        QVERIFY(line.pty.send("sent while closed"));
        QVERIFY(line.open());
        QVERIFY(line.pty.send("x"));
        // Were the 17 earlier bytes still queued, the count would go to 18 and never settle at 1.
        QTRY_COMPARE(line.comm.inBufferCount(), 1);
        QCOMPARE(line.comm.input(), "x");
    }

    void signalsArrivals()
    {
        Line line;
        QSignalSpy arrived(&line.comm, &SerialComponent::dataArrived);
        QVERIFY(line.open());
        QVERIFY(line.pty.send("x"));
        QVERIFY(arrived.wait(2000));
    }

    void closedPortAnswersNothing()
    {
        Line line;
        QVERIFY(line.open());
        QVERIFY(line.pty.send("abc"));
        QTRY_COMPARE(line.comm.inBufferCount(), 3);
        // Closing drops the three unread bytes. Reading afterwards is allowed and gives zero and
        // an empty string, not a failure.
        line.comm.setPortOpen(false);
        QVERIFY(!line.comm.portOpen());
        QCOMPARE(line.comm.inBufferCount(), 0);
        QCOMPARE(line.comm.input(), QString());
    }

    void missingDeviceStaysClosed()
    {
        SerialComponent comm;
        comm.setPortConfiguration({.com2 = PortChoice{"/nonexistent/ttyUSB9"}});
        Failures failures(comm);
        QVERIFY(comm.setCommPort(2));
        comm.setPortOpen(true);
        QVERIFY(!comm.portOpen());
        QCOMPARE(failures.said.size(), 1); // said before the open returned
        QVERIFY(failures.said[0].is<PortFailure::Missing>());
        QCOMPARE(failures.said[0].device, "/nonexistent/ttyUSB9");
        // The reason is about COM 2, and names it.
        QCOMPARE(std::get<PortFailure::Missing>(failures.said[0].what).port, 2);
        QCOMPARE(comm.device(), "/nonexistent/ttyUSB9");
    }

    void busyDeviceStaysClosed()
    {
        Line line;
        QVERIFY(line.open());
        SerialComponent second;
        second.setPortConfiguration(line.comm.portConfiguration());
        Failures failures(second);
        second.setPortOpen(true);
        QVERIFY(!second.portOpen());
        QCOMPARE(failures.said.size(), 1); // our flock() holds: known at once
        QVERIFY(failures.said[0].is<PortFailure::HeldByFlock>());
        QCOMPARE(std::get<PortFailure::HeldByFlock>(failures.said[0].what).holder.pid,
                 QCoreApplication::applicationPid());
        QCOMPARE(failures.said[0].device, line.pty.device());
        QVERIFY(line.comm.portOpen());

        line.comm.setPortOpen(false); // released: the other may have it now
        second.setPortOpen(true);
        QTRY_VERIFY2(second.portOpen(), qPrintable(failures.last()));
        QCOMPARE(failures.said.size(), 1);
    }

    // The demo's line: the telegram sender on a pseudo-terminal of its own.
    // It keeps only the master end, so the device end is the program's alone,
    // and it sees the program open it: the telegrams come.
    void receivesFromTheSendersOwnLine()
    {
        // A line whose number another user's ended program still locks opens
        // for nobody: then another sender, the first kept so that its number
        // is not given out again.
        std::vector<std::unique_ptr<QProcess>> senders;
        QString device;
        do {
            senders.push_back(std::make_unique<QProcess>());
            senders.back()->start(SENDER_PATH, {"--pty", "--repeat", "F"});
            QTRY_VERIFY_WITH_TIMEOUT(senders.back()->canReadLine(), 10000);
            const QByteArray line = senders.back()->readLine().trimmed();
            QVERIFY2(line.startsWith("DEVICE /dev/"), line.constData());
            device = QString::fromLocal8Bit(line.mid(7));
        } while (lockedByAnotherUser(device) && senders.size() < 16);
        SerialComponent comm;
        comm.setPortConfiguration({.com1 = PortChoice{device}});
        Failures failures(comm);
        comm.setSettings("300,N,8,1");
        comm.setPortOpen(true);
        QTRY_VERIFY2(comm.portOpen(), qPrintable(failures.last()));
        QString received;
        QTRY_VERIFY_WITH_TIMEOUT(
            (received += comm.input()).contains(QStringLiteral("\u0016F\u0016F")), 10000);
        for (const auto& started : senders) {
            started->terminate();
            QVERIFY(started->waitForFinished(10000));
        }
    }

    void portNumberHoldsWhileOpen()
    {
        Line line;
        QVERIFY(line.open());
        QVERIFY(!line.comm.setCommPort(2));
        QCOMPARE(line.comm.commPort(), 1);
    }

    void farEndGoneClosesPortOnce()
    {
        Line line;
        QVERIFY(line.open());
        QVERIFY(line.pty.send("x"));
        QTRY_COMPARE(line.comm.inBufferCount(), 1);

        line.pty.closeFarEnd();
        QTRY_VERIFY_WITH_TIMEOUT(!line.comm.portOpen(), 1000);
        QCOMPARE(line.failures.said.size(), 1);
        QVERIFY(line.failures.said[0].is<PortFailure::LineLost>());
        QCOMPARE(line.failures.said[0].device, line.pty.device());

        // Closed, the port no longer wakes the program: a second of waiting
        // costs next to no processor time.
        QVERIFY2(waitsWithoutSpinning(1000), "the program spins after the line failed");
        QCOMPARE(line.failures.said.size(), 1);
    }

    void raisesDtrAndLowersRtsOnOpen()
    {
        FakeLine fake;
        // Left at its default, the fake keeper answers within the claim, so the port is open when
        // this returns. The two call lists are separate and say nothing of the order between line
        // and keeper.
        fake.comm.setPortOpen(true);
        QVERIFY(fake.comm.portOpen());
        QCOMPARE(fake.line->calls,
                 (QStringList{"open /nonexistent/ttyUSB0 300", "DTR on", "RTS off"}));
        QCOMPARE(fake.keeper->calls, (QStringList{"claim /nonexistent/ttyUSB0", "keep"}));
    }

    // The port opens once the look for other holders is done; until then it
    // is closed, and the line untouched.
    void opensOnlyOnceTheLookIsDone()
    {
        FakeLine fake;
        fake.keeper->answersAtOnce = false;
        QSignalSpy opened(&fake.comm, &SerialComponent::opened);
        fake.comm.setPortOpen(true);
        fake.comm.setPortOpen(true); // during the look: changes nothing
        QVERIFY(!fake.comm.portOpen());
        QCOMPARE(fake.line->calls, QStringList());
        QCOMPARE(fake.keeper->calls, QStringList{"claim /nonexistent/ttyUSB0"});
        QCOMPARE(opened.size(), 0);

        fake.keeper->answer(std::nullopt);
        QVERIFY(fake.comm.portOpen());
        QCOMPARE(opened.size(), 1);
        QVERIFY(fake.failures.said.isEmpty());
    }

    void closingDuringTheLookCancelsIt()
    {
        FakeLine fake;
        fake.keeper->answersAtOnce = false;
        QSignalSpy opened(&fake.comm, &SerialComponent::opened);
        fake.comm.setPortOpen(true);
        fake.comm.setPortOpen(false);
        QCOMPARE(fake.keeper->calls, (QStringList{"claim /nonexistent/ttyUSB0", "release"}));
        fake.keeper->lookDone(std::nullopt); // a late answer is no answer
        QVERIFY(!fake.comm.portOpen());
        QCOMPARE(fake.line->calls, QStringList());
        QCOMPARE(opened.size(), 0);
        QVERIFY(fake.failures.said.isEmpty());
    }

    // Another port chosen during the look: the first one is no longer wanted.
    void choosingAnotherPortCancelsTheLook()
    {
        FakeLine fake;
        fake.keeper->answersAtOnce = false;
        fake.comm.setPortOpen(true);
        // Accepted during a look, whereas an open port refuses a new number. The pending open is
        // dropped, not moved to COM 2.
        QVERIFY(fake.comm.setCommPort(2));
        QVERIFY(!fake.comm.isOpening());
        QCOMPARE(fake.keeper->calls, (QStringList{"claim /nonexistent/ttyUSB0", "release"}));
        fake.keeper->answer(std::nullopt);
        QVERIFY(!fake.comm.portOpen());
        QCOMPARE(fake.line->calls, QStringList());
    }

    // While the window is first drawn the line is not looked at ahead; let
    // again, the look is for the port chosen by then, and never for an open
    // port, which looked for itself.
    void lookAheadWaitsWhileHeld()
    {
        FakeLine fake;
        fake.keeper->looksAhead.clear();
        fake.comm.holdLookAhead(true);
        fake.comm.setPortConfiguration({.com1 = PortChoice{"/nonexistent/ttyUSB0"},
                                        .com2 = PortChoice{"/nonexistent/ttyUSB1"}});
        QVERIFY(fake.comm.setCommPort(2));
        QCOMPARE(fake.keeper->looksAhead, QStringList());
        fake.comm.holdLookAhead(false);
        QCOMPARE(fake.keeper->looksAhead, QStringList{"/nonexistent/ttyUSB1"});
        QVERIFY(fake.comm.setCommPort(1));
        QCOMPARE(fake.keeper->looksAhead,
                 (QStringList{"/nonexistent/ttyUSB1", "/nonexistent/ttyUSB0"}));

        FakeLine opened;
        opened.comm.holdLookAhead(true);
        opened.comm.setPortOpen(true);
        QVERIFY(opened.comm.portOpen());
        opened.keeper->looksAhead.clear();
        opened.comm.holdLookAhead(false);
        QCOMPARE(opened.keeper->looksAhead, QStringList());
        QCOMPARE(opened.keeper->calls, (QStringList{"claim /nonexistent/ttyUSB0", "keep"}));
    }

    void heldLineFoundByTheLookIsNeverTouched()
    {
        FakeLine fake;
        fake.keeper->answersAtOnce = false;
        QSignalSpy opened(&fake.comm, &SerialComponent::opened);
        fake.comm.setPortOpen(true);
        fake.keeper->answer(PortFailure::HeldOpen{{"minicom", 4242}});
        QVERIFY(!fake.comm.portOpen());
        QCOMPARE(fake.line->calls, QStringList());
        QCOMPARE(fake.keeper->calls, (QStringList{"claim /nonexistent/ttyUSB0", "release"}));
        QCOMPARE(opened.size(), 0);
        QCOMPARE(fake.failures.said.size(), 1);
        QVERIFY(fake.failures.said[0].is<PortFailure::HeldOpen>());
        QCOMPARE(std::get<PortFailure::HeldOpen>(fake.failures.said[0].what).holder.pid, 4242);
        QCOMPARE(fake.failures.said[0].device, "/nonexistent/ttyUSB0");
    }

    void refusedClaimIsSaidAtOnce()
    {
        FakeLine fake;
        fake.keeper->refusal = PortFailure::Console{};
        fake.comm.setPortOpen(true);
        QVERIFY(!fake.comm.portOpen());
        QVERIFY(!fake.comm.isOpening());
        QCOMPARE(fake.line->calls, QStringList());
        QCOMPARE(fake.failures.said.size(), 1);
        QVERIFY(fake.failures.said[0].is<PortFailure::Console>());
    }

    // Another program opens the line while we receive: said once, the port
    // stays open, and the warning holds until the other has let go.
    void laterOpenerIsWarnedOfAndReceptionGoesOn()
    {
        FakeLine fake;
        fake.comm.setPortOpen(true);
        QSignalSpy warned(&fake.comm, &SerialComponent::warned);
        QSignalSpy opened(&fake.comm, &SerialComponent::opened);
        const PortWarning other{{}, {"cat", 77}};
        fake.keeper->othersOpen(other);
        QCOMPARE(warned.size(), 1);
        const auto said = warned[0][0].value<PortWarning>();
        QCOMPARE(said.holder.pid, 77);
        QCOMPARE(said.device, "/nonexistent/ttyUSB0");
        QVERIFY(fake.comm.portOpen());
        QVERIFY(fake.comm.warning());
        QCOMPARE(fake.comm.warning()->holder.pid, 77);
        fake.line->arrive("abc");
        QCOMPARE(fake.comm.input(), "abc");

        fake.keeper->othersOpen(std::nullopt); // the other has gone
        QVERIFY(!fake.comm.warning());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(warned.size(), 1);

        fake.keeper->othersOpen(other);
        fake.comm.setPortOpen(false);
        QVERIFY(!fake.comm.warning()); // a closed port has nobody beside it
        QCOMPARE(fake.keeper->calls.last(), "release");
    }

    void refusedModemLinesKeepThePortOpen()
    {
        FakeLine fake;
        // Some lines, pseudo-terminals among them, have no DTR or RTS to set. Reception does not
        // depend on them, so the refusal is not even reported.
        fake.line->refusesModemLines = true;
        fake.comm.setPortOpen(true);
        QVERIFY(fake.comm.portOpen());
        QVERIFY(fake.failures.said.isEmpty());
        fake.line->arrive("abc");
        QCOMPARE(fake.comm.input(), "abc");
    }

    void lineErrorClosesOnceAndSaysLost_data()
    {
        QTest::addColumn<QSerialPort::SerialPortError>("error");
        QTest::newRow("adapter unplugged") << QSerialPort::ResourceError;
        QTest::newRow("failed read") << QSerialPort::ReadError;
    }
    void lineErrorClosesOnceAndSaysLost()
    {
        QFETCH(QSerialPort::SerialPortError, error);
        FakeLine fake;
        fake.comm.setPortOpen(true);
        QVERIFY(fake.comm.portOpen());
        // COM 1 stands for another by now
        fake.comm.setPortConfiguration({.com1 = PortChoice{"/nonexistent/ttyUSB1"}});
        fake.line->calls.clear();

        fake.line->raise(error);
        fake.line->raise(error); // Qt repeats it while the port stays open
        QTRY_VERIFY(!fake.comm.portOpen());
        fake.line->raise(error);
        // A queued close, posted before this marker, would have run by the
        // time the marker does.
        bool drained = false;
        QMetaObject::invokeMethod(
            &fake.comm, [&drained] { drained = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(drained);
        QCOMPARE(fake.line->calls, QStringList{"close"});
        QCOMPARE(fake.keeper->calls.last(), "release"); // the line is let go

        QCOMPARE(fake.failures.said.size(), 1);
        QVERIFY(fake.failures.said[0].is<PortFailure::LineLost>());
        QCOMPARE(fake.failures.said[0].device, "/nonexistent/ttyUSB0");
    }

    void otherPortErrorsKeepThePortOpen()
    {
        FakeLine fake;
        fake.comm.setPortOpen(true);
        fake.line->raise(QSerialPort::UnsupportedOperationError); // DTR on a pseudo-terminal
        fake.line->raise(QSerialPort::TimeoutError);
        // Gives a queued close, if an error had caused one, the chance to run before the port is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(fake.comm.portOpen());
        QVERIFY(fake.failures.said.isEmpty());
    }

    void refusedOpenSaysWhatTheSystemSaid_data()
    {
        QTest::addColumn<int>("qtError");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<PortFailure>("kind"); // a failure of the kind expected
        using F = PortFailure;
        QTest::newRow("not found")
            << int(QSerialPort::DeviceNotFoundError) << ENOENT << F(F::Missing{});
        QTest::newRow("no such device behind the name")
            << int(QSerialPort::DeviceNotFoundError) << 0 << F(F::Missing{});
        QTest::newRow("exclusive open of another program")
            << int(QSerialPort::PermissionError) << EBUSY << F(F::HeldExclusive{});
        QTest::newRow("no permission")
            << int(QSerialPort::PermissionError) << EACCES << F(F::NoPermission{});
        QTest::newRow("a system error") << int(QSerialPort::ResourceError) << EIO << F(F::Other{});
    }
    void refusedOpenSaysWhatTheSystemSaid()
    {
        QFETCH(int, qtError);
        QFETCH(int, systemError);
        QFETCH(PortFailure, kind);
        FakeLine fake;
        fake.line->refusal =
            SerialLine::OpenError{QSerialPort::SerialPortError(qtError), systemError};
        fake.comm.setPortOpen(true);
        QVERIFY(!fake.comm.portOpen());
        QCOMPARE(fake.line->calls, QStringList{"open /nonexistent/ttyUSB0 300"}); // no DTR
        QCOMPARE(fake.failures.said.size(), 1);
        const PortFailure& failure = fake.failures.said[0];
        QCOMPARE(failure.what.index(), kind.what.index());
        QCOMPARE(failure.device, "/nonexistent/ttyUSB0");
        if (kind.is<PortFailure::Other>()) {
            const auto& other = std::get<PortFailure::Other>(failure.what);
            QCOMPARE(other.systemError, systemError);
            QCOMPARE(int(other.portError), qtError);
        }
        if (kind.is<PortFailure::HeldExclusive>())
            QCOMPARE(std::get<PortFailure::HeldExclusive>(failure.what).holder.pid,
                     0); // nobody else has it open that we could see
    }
};

QTEST_GUILESS_MAIN(TestMSComm)
#include "tst_mscomm.moc"
