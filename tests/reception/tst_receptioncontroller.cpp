#include "FakeReception.h"
#include "ReceptionController.h"
#include "Telegram.h"

#include <QTest>
#include <QTimer>

#include <optional>

namespace {

const QString SYN{QChar(kSyncCharacter)};

// What the serial component tells while the port is open.
enum class News { LineLost, Warning };
const QStringList kAllOut{"device 1 off: out", "device 1 on: out", "device 2 off: out",
                          "device 2 on: out"};

struct Reception {
    QStringList log;
    FakePort port{log};
    FakeView view{log};
    ReceptionController controller{port, view}; // hears the port's signals

    // One chunk arrives and the window runs one cycle.
    void chunk(const QString& characters)
    {
        port.arrive(characters);
        controller.cycle();
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            controller.tick();
    }
    std::optional<Lamp> litDeviceLamp() const
    {
        for (const Lamp lamp : kDeviceLamps)
            if (view.isLit(lamp))
                return lamp;
        return std::nullopt;
    }
    // Whether the last step wrote the device lamps: what a decoding always does.
    bool deviceLampsWritten() const
    {
        return std::any_of(log.begin(), log.end(),
                           [](const QString& entry) { return entry.startsWith("device"); });
    }
};

} // namespace

Q_DECLARE_METATYPE(News)
Q_DECLARE_METATYPE(ReceptionController::Ticks)

class TestReceptionController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesOnChunk10Then9_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::newRow("SYN F in every chunk") << SYN + "F";
        QTest::newRow("one character a chunk") << "x";
    }
    void decodesOnChunk10Then9()
    {
        QFETCH(QString, chunk);
        Reception r;
        r.port.setOpen(true);
        r.controller.start();
        QList<int> decodedAt;
        for (int n = 1; n <= 40; ++n) {
            r.log.clear();
            r.chunk(chunk);
            if (r.deviceLampsWritten())
                decodedAt << n;
        }
        QCOMPARE(decodedAt, (QList<int>{10, 19, 28, 37}));
    }

    void firstNineChunksOnlyGoInFront()
    {
        Reception r;
        r.port.setOpen(true);
        r.controller.start();
        for (int n = 1; n <= 9; ++n)
            r.chunk(SYN + "F");
        QCOMPARE(r.litDeviceLamp(), std::nullopt);
        QCOMPARE(r.view.shown, (SYN + "F").repeated(9));
        r.chunk(SYN + "F");
        QCOMPARE(r.litDeviceLamp(), Lamp::Device1On);
    }

    // The text at the 10th chunk decides; chunks are given oldest first.
    void decodingOfTenthChunk_data()
    {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<std::optional<Lamp>>("lit");
        const QStringList nineX(9, "x");
        QTest::newRow("d, SYN, eight x: the one before the newest SYN")
            << (QStringList{"d", SYN} + QStringList(8, "x")) << std::optional(Lamp::Device2Off);
        QTest::newRow("no SYN, P first")
            << (nineX + QStringList{"P"}) << std::optional(Lamp::Device1Off);
        QTest::newRow("no SYN, A first") << (nineX + QStringList{"A"}) << std::optional<Lamp>();
        QTest::newRow("SYN Z SYN F: first SYN counts")
            << (nineX + QStringList{SYN + "Z" + SYN + "F"}) << std::optional(Lamp::Device2On);
        QTest::newRow("SYN at the end of a chunk takes the older chunk")
            << (QStringList(8, "x") + QStringList{"F", "y" + SYN})
            << std::optional(Lamp::Device1On);
        QTest::newRow("SYN the last character of the text")
            << (QStringList{SYN} + nineX) << std::optional<Lamp>();
        QTest::newRow("f: case matters")
            << (nineX + QStringList{SYN + "f"}) << std::optional<Lamp>();
    }
    void decodingOfTenthChunk()
    {
        QFETCH(QStringList, chunks);
        QFETCH(std::optional<Lamp>, lit);
        Reception r;
        r.port.setOpen(true);
        r.view.lit[int(Lamp::Device2Off)] = !lit; // a lamp the decoding must put out
        r.controller.start();
        for (const QString& chunk : chunks)
            r.chunk(chunk);
        QCOMPARE(r.litDeviceLamp(), lit);
    }

    // Whatever the box holds after the user's edit takes part in the decoding.
    void userTypingTakesPart()
    {
        Reception r;
        r.port.setOpen(true);
        r.controller.start();
        for (int n = 1; n <= 9; ++n)
            r.chunk("x");
        r.controller.takeUserText(SYN + "Z" + r.view.shown); // typed in front
        r.chunk("y");
        QCOMPARE(r.view.shown, "y" + SYN + "Z" + QString(9, 'x'));
        QCOMPARE(r.litDeviceLamp(), Lamp::Device2On);
    }

    void clickOnClosedPortOpensAndLightsPortLamp()
    {
        Reception r;
        r.port.arrive("already waiting");
        r.controller.start();
        // Opened, lamp lit, nothing read yet: a pass always waits one cycle.
        QCOMPARE(r.log, (QStringList{"open", "port: open"}));
        r.log.clear();
        r.controller.cycle();
        // The port's state is told when it changes, not at every pass.
        QCOMPARE(r.log, (QStringList{"count", "input"}));
    }

    void failedOpenLeavesPortLampOut()
    {
        Reception r;
        r.port.setOpenFails(true);
        r.controller.start();
        QCOMPARE(r.log, (QStringList{"open", "port: closed, why: /dev/ttyFAKE0"}));
        r.log.clear();
        r.controller.cycle();
        QCOMPARE(r.log, QStringList{"count"});
    }

    // The tick counts first, then its cycle checks idle before it reads.
    void cycleChecksIdleBeforeReading()
    {
        Reception r;
        r.port.setOpen(true);
        r.controller.start();
        r.ticks(10); // IdleTicks 10: the lamps stay
        QVERIFY(!r.deviceLampsWritten());
        r.port.arrive("a");
        r.log.clear();
        r.controller.tick(); // 11
        QCOMPARE(r.log, (kAllOut + QStringList{"count", "input"}));
        QCOMPARE(r.view.shown, "a");
    }

    // Before the first click the count runs free and nothing else happens; a
    // count of 15 at the click puts the (unlit) lamps out at the first cycle.
    void nothingHappensBeforeTheClick()
    {
        Reception r;
        r.port.setOpen(true);
        r.port.arrive("a");
        r.ticks(15);
        r.controller.cycle();
        QVERIFY(r.log.isEmpty());
        r.controller.start();
        r.log.clear();
        r.controller.cycle();
        QCOMPARE(r.log, (kAllOut + QStringList{"count", "input"}));
    }

    void secondClickReopensAndCountsAgain()
    {
        Reception r;
        r.port.setOpen(true);
        r.controller.start();
        for (int n = 1; n <= 5; ++n)
            r.chunk("x");
        r.controller.stop();
        r.chunk("lost while closed");
        r.log.clear();
        r.controller.start();
        QCOMPARE(r.log, (QStringList{"open", "port: open"}));
        for (int n = 1; n <= 9; ++n)
            r.chunk("x");
        QCOMPARE(r.litDeviceLamp(), std::nullopt);
        r.chunk("P"); // the 10th chunk of the second run
        QCOMPARE(r.litDeviceLamp(), Lamp::Device1Off);
    }

    void closedPortUnderLoopReadsNothing()
    {
        Reception r;
        r.port.setOpen(true);
        r.controller.start();
        r.port.setOpen(false);
        r.port.arrive("x");
        r.log.clear();
        r.controller.cycle();
        r.controller.cycle();
        QCOMPARE(r.log, (QStringList{"count", "count"}));
        QVERIFY(r.view.shown.isEmpty());
    }

    void setUpPreparesCom1Closed()
    {
        Reception r;
        r.controller.setUp();
        QCOMPARE(r.log,
                 (QStringList{"input length 0", "port 1", "settings 300,N,8,1", "port: closed"}));
    }

    void choosingPort_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("while receiving: closes first")
            << true
            << QStringList{"close", "input length 0", "port 2", "settings 300,N,8,1",
                           "port: closed"};
        QTest::newRow("while closed")
            << false
            << QStringList{"input length 0", "port 2", "settings 300,N,8,1", "port: closed"};
    }
    void choosingPort()
    {
        QFETCH(bool, open);
        QFETCH(QStringList, log);
        Reception r;
        r.port.setOpen(open);
        r.controller.choosePort(2);
        QCOMPARE(r.log, log);
        QVERIFY(!r.port.portOpen());
    }

    void stop_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("while receiving: the lamp goes out before the port closes")
            << true << QStringList{"port: closed", "close"};
        QTest::newRow("while closed: nothing, not even the lamp") << false << QStringList{};
    }
    void stop()
    {
        QFETCH(bool, open);
        QFETCH(QStringList, log);
        Reception r;
        r.port.setOpen(open);
        r.controller.stop();
        QCOMPARE(r.log, log);
    }

    // "Blocca" or another port closes what the user was receiving on: an
    // open under way is cancelled, and a warning about the open port ends.
    void closingByTheUser_data()
    {
        QTest::addColumn<bool>("warned"); // else an open under way
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QStringList>("log");
        const QStringList stop{"port: closed", "close"};
        const QStringList choice{"close", "input length 0", "port 2", "settings 300,N,8,1",
                                 "port: closed"};
        QTest::newRow("Blocca during the open") << false << false << stop;
        QTest::newRow("COM 2 during the open") << false << true << choice;
        QTest::newRow("Blocca after a warning") << true << false << stop;
        QTest::newRow("COM 2 after a warning") << true << true << choice;
    }
    void closingByTheUser()
    {
        QFETCH(bool, warned);
        QFETCH(bool, choice);
        QFETCH(QStringList, log);
        Reception r;
        if (warned) {
            r.controller.start();
            Q_EMIT r.port.warned(PortWarning{"/dev/ttyUSB0", {}});
            r.log.clear();
        } else {
            r.port.opening = true;
        }
        if (choice)
            r.controller.choosePort(2);
        else
            r.controller.stop();
        QCOMPARE(r.log, log);
        QVERIFY(!r.port.isOpening());
        QCOMPARE(r.view.reason, std::nullopt);
    }

    // A stop or a port choice ends no run: the next click resumes it, and
    // neither touches the text, the device lamps or the count of idle ticks.
    void stopKeepsTextAndLamps()
    {
        Reception r;
        r.port.setOpen(true);
        r.controller.start();
        for (int n = 1; n <= 10; ++n)
            r.chunk(SYN + "Z");
        r.log.clear();
        r.controller.stop();
        r.controller.choosePort(1);
        QCOMPARE(r.litDeviceLamp(), Lamp::Device2On);
        QCOMPARE(r.view.shown, (SYN + "Z").repeated(10));
        r.ticks(9); // 10 ticks after the decoding the lamps would go out
        QCOMPARE(r.litDeviceLamp(), Lamp::Device2On);
        r.ticks(1);
        QCOMPARE(r.litDeviceLamp(), std::nullopt);
    }

    // The serial component's news, as the port lamp and its reason show them.
    void portNews_data()
    {
        QTest::addColumn<News>("news");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("line lost: the lamp goes out with the reason")
            << News::LineLost << QStringList{"port: closed, why: /dev/ttyUSB0"};
        QTest::newRow("another reader: the lamp stays lit with the warning")
            << News::Warning << QStringList{"port: open, why: /dev/ttyUSB0"};
    }
    void portNews()
    {
        QFETCH(News, news);
        QFETCH(QStringList, log);
        Reception r;
        r.controller.start();
        r.log.clear();
        const bool lost = news == News::LineLost;
        if (lost) {
            r.port.setOpen(false); // the component closed the port
            Q_EMIT r.port.failed(PortFailure(PortFailure::LineLost{}, "/dev/ttyUSB0"));
        } else {
            Q_EMIT r.port.warned(PortWarning{"/dev/ttyUSB0", {}});
        }
        QCOMPARE(r.log, log);
        QCOMPARE(deviceOf(*r.view.reason), "/dev/ttyUSB0");
    }

    // Every refusal is told, the same one again too; the reason stays while
    // the port is closed, through a choice of port, and goes when it opens.
    void reasonLastsUntilThePortOpens()
    {
        Reception r;
        r.port.setOpenFails(true);
        r.controller.start();
        r.controller.start();
        r.controller.choosePort(2);
        r.port.setOpenFails(false);
        r.controller.start();
        QCOMPARE(r.log, (QStringList{"open", "port: closed, why: /dev/ttyFAKE0", "open",
                                     "port: closed, why: /dev/ttyFAKE0", "input length 0", "port 2",
                                     "settings 300,N,8,1", "open", "port: open"}));
        QCOMPARE(r.view.reason, std::nullopt);
    }

    // Closing the window ends reception at once: the ticks stop and the port
    // closes, so that its line and lock are free; the window is told nothing.
    void endClosesPortAndStopsTicks()
    {
        Reception r;
        QTimer timer;
        r.controller.tickBy(timer);
        QVERIFY(timer.isActive());
        r.controller.start();
        r.log.clear();
        r.controller.end();
        QCOMPARE(r.log, QStringList{"close"});
        QVERIFY(!timer.isActive());
    }

    // Once reception has begun, the timer sleeps while every device lamp is
    // out, and a decoding that lights one wakes it, on the ticks it always
    // had: every one of them, or only the tenth, the one that puts the lamp
    // out; a decoding that lights none leaves it asleep.
    void timerWakesOnlyForALitLamp_data()
    {
        QTest::addColumn<ReceptionController::Ticks>("ticks");
        QTest::addColumn<int>("longestWaitMs"); // to the first tick it wakes for
        QTest::addColumn<int>("shortestWaitMs");
        QTest::newRow("every tick while a lamp is lit")
            << ReceptionController::Ticks::WhileLampLit << 55 << 1;
        QTest::newRow("only the tick that puts it out")
            << ReceptionController::Ticks::ThatPutLampsOut << 10 * 55 << 9 * 55 + 1;
    }
    void timerWakesOnlyForALitLamp()
    {
        QFETCH(ReceptionController::Ticks, ticks);
        QFETCH(int, longestWaitMs);
        QFETCH(int, shortestWaitMs);
        Reception r;
        QTimer timer;
        r.controller.tickBy(timer, ticks);
        QVERIFY(timer.isActive()); // the count runs free until the click
        r.port.setOpen(true);
        r.controller.start();
        QVERIFY(!timer.isActive());

        for (int n = 1; n <= 9; ++n)
            r.chunk("x");
        r.chunk("A"); // a decoding that lights no lamp
        QCOMPARE(r.litDeviceLamp(), std::nullopt);
        QVERIFY(!timer.isActive());

        for (int n = 1; n <= 8; ++n)
            r.chunk("x");
        r.chunk(SYN + "F");
        QCOMPARE(r.litDeviceLamp(), Lamp::Device1On);
        QVERIFY(timer.isActive());
        QVERIFY2(timer.interval() >= shortestWaitMs && timer.interval() <= longestWaitMs,
                 qPrintable(QString::number(timer.interval())));
        r.chunk("x"); // no decoding: the timer keeps its tick
        QVERIFY(timer.isActive());

        QTRY_COMPARE(r.litDeviceLamp(), std::nullopt); // ten ticks after the decoding
        QVERIFY(!timer.isActive());
        QCOMPARE(timer.interval(), 55);
    }

    // Woken for a lit lamp, the window's timer ticks every 55 ms again from
    // its first tick on, until the lamp goes out.
    void wokenTimerTicksEvery55Ms()
    {
        Reception r;
        QTimer timer;
        r.controller.tickBy(timer);
        r.port.setOpen(true);
        r.controller.start();
        for (int n = 1; n <= 9; ++n)
            r.chunk("x");
        r.chunk(SYN + "Z");
        int ticks = 0;
        connect(&timer, &QTimer::timeout, this, [&] {
            if (++ticks == 1)
                QCOMPARE(timer.interval(), 55);
        });
        QTRY_COMPARE(r.litDeviceLamp(), std::nullopt);
        QCOMPARE(ticks, 10);
        QVERIFY(!timer.isActive());
    }

    // A timer that someone else has stopped stays stopped: only the ticks
    // counted by hand put the lamp out.
    void timerStoppedByOthersStaysStopped()
    {
        Reception r;
        QTimer timer;
        r.controller.tickBy(timer);
        timer.stop();
        r.port.setOpen(true);
        r.controller.start();
        for (int n = 1; n <= 9; ++n)
            r.chunk("x");
        r.chunk(SYN + "P");
        QCOMPARE(r.litDeviceLamp(), Lamp::Device1Off);
        QVERIFY(!timer.isActive());
        r.ticks(10);
        QCOMPARE(r.litDeviceLamp(), std::nullopt);
        QVERIFY(!timer.isActive());
    }
};

QTEST_GUILESS_MAIN(TestReceptionController)
#include "tst_receptioncontroller.moc"
