/*
 * Drives the receive loop by hand against a fake port and a fake view, without events or timers.
 * start() opens the port and begins a count of passes at 1; each cycle() checks the idle count,
 * asks the port how much is waiting and reads it into the box's text. The pass that finds the
 * count at 10 also decodes the text and restarts the idle count. The tests observe this through
 * the shared log of port and view, the lamps, and the two counters.
 */
#include "CommandDecoder.h"
#include "FakeReception.h"
#include "ReceiveLoop.h"
#include "ReceivedText.h"

#include <QTest>

namespace {

const QString SYN{QChar(kSyncCharacter)};
// The log is compared in order, so this is also the sequence in which the lamps must be put out.
const QStringList kAllOut{"Shape4 off", "Shape5 off", "Shape6 off", "Shape7 off"};

struct Reception {
    // The order of the members matters: port and view take a reference to the log, and the loop
    // takes references to port, view and idle, so each must be declared before its user.
    QStringList log;
    FakePort port{log};
    FakeView view{log};
    IdleTimeout idle;
    ReceiveLoop loop{port, view, idle};

    // One chunk arrives and the window runs one cycle.
    void chunk(const QString& characters)
    {
        port.arrive(characters);
        loop.cycle();
    }
    // Gives the first lit lamp in the order of kDeviceLamps, or nullopt when all are out; the port
    // lamp is not looked at.
    std::optional<Lamp> litDeviceLamp() const
    {
        for (const Lamp lamp : kDeviceLamps)
            if (view.isLit(lamp))
                return lamp;
        return std::nullopt;
    }
};

} // namespace

class TestReceiveLoop : public QObject {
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
        r.loop.start();
        QList<int> decodedAt;
        for (int n = 1; n <= 40; ++n) {
            r.log.clear();
            // The idle count stands at 2 before each chunk, too low to expire, so a 1 afterwards
            // can only come from a decoding.
            r.idle.restart(); // a decoding would set it to 1 as well
            r.idle.tick();
            r.chunk(chunk);
            if (r.idle.idleTicks() == 1)
                decodedAt << n;
        }
        // The first run counts from 1 to 10. A decoding sets 1 and the next pass makes it 2, so
        // from then on nine chunks are enough: 10 + 9 = 19.
        QCOMPARE(decodedAt, (QList<int>{10, 19, 28, 37}));
    }

    void firstNineChunksOnlyGoInFront()
    {
        Reception r;
        r.port.setOpen(true);
        r.loop.start();
        for (int n = 1; n <= 9; ++n)
            r.chunk(SYN + "F");
        QCOMPARE(r.litDeviceLamp(), std::nullopt);
        QCOMPARE(r.view.text, (SYN + "F").repeated(9));
        r.chunk(SYN + "F");
        QCOMPARE(r.litDeviceLamp(), Lamp::Shape5);
        QCOMPARE(r.loop.chunkCount(), 2); // the decoding set 1, the next pass began
    }

    // The text at the 10th chunk decides; chunks are given oldest first.
    void decodingOfTenthChunk_data()
    {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<std::optional<Lamp>>("lit");
        const QStringList nineX(9, "x");
        // Newest chunk first, the text reads eight x, SYN, d: the character behind SYN arrived
        // before it.
        QTest::newRow("d, SYN, eight x: the one before the newest SYN")
            << (QStringList{"d", SYN} + QStringList(8, "x")) << std::optional(Lamp::Shape6);
        QTest::newRow("no SYN, P first")
            << (nineX + QStringList{"P"}) << std::optional(Lamp::Shape4);
        QTest::newRow("no SYN, A first") << (nineX + QStringList{"A"}) << std::optional<Lamp>();
        QTest::newRow("SYN Z SYN F: first SYN counts")
            << (nineX + QStringList{SYN + "Z" + SYN + "F"}) << std::optional(Lamp::Shape7);
        // The text reads y, SYN, F and eight x, so F from the older chunk is the command.
        QTest::newRow("SYN at the end of a chunk takes the older chunk")
            << (QStringList(8, "x") + QStringList{"F", "y" + SYN}) << std::optional(Lamp::Shape5);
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
        // Where no lamp is expected, Shape6 starts lit, so a result of nullopt shows that the
        // decoding wrote the lamps and did not just leave them dark.
        r.view.lit[int(Lamp::Shape6)] = !lit; // a lamp the decoding must put out
        r.loop.start();
        // Five ticks are too few to expire, so the idle check cannot be what puts the lamp out,
        // and the 1 expected below must come from the decoding.
        for (int tick = 0; tick < 5; ++tick)
            r.idle.tick();
        for (const QString& chunk : chunks)
            r.chunk(chunk);
        QCOMPARE(r.litDeviceLamp(), lit);
        QCOMPARE(r.idle.idleTicks(), 1);
        QCOMPARE(r.loop.chunkCount(), 2);
    }

    void userTypingTakesPart()
    {
        Reception r;
        r.port.setOpen(true);
        r.loop.start();
        for (int n = 1; n <= 9; ++n)
            r.chunk("x");
        // The loop keeps no text of its own that would overwrite this: it puts the next chunk in
        // front of what the view holds.
        r.view.text.prepend(SYN + "Z"); // typed by the user into the box
        r.chunk("y");
        QCOMPARE(r.view.text, "y" + SYN + "Z" + QString(9, 'x'));
        QCOMPARE(r.litDeviceLamp(), Lamp::Shape7);
    }

    void clickOnClosedPortOpensAndLightsPortLamp()
    {
        Reception r;
        r.port.arrive("already waiting");
        r.loop.start();
        // Opened, lamp lit, nothing read yet: a pass always waits one cycle.
        QCOMPARE(r.log, (QStringList{"open", "Shape1 on"}));
        QCOMPARE(r.loop.chunkCount(), 1);
    }

    void failedOpenLeavesPortLampOut()
    {
        Reception r;
        r.port.setOpenFails(true);
        r.loop.start();
        QCOMPARE(r.log, (QStringList{"open", "Shape1 off"}));
        r.log.clear();
        // The loop runs on after a failed open: it still asks for the count, finds nothing and
        // does not read.
        r.loop.cycle();
        QCOMPARE(r.log, QStringList{"count"});
    }

    void cycleChecksIdleBeforeReading()
    {
        Reception r;
        r.port.setOpen(true);
        r.loop.start();
        for (int tick = 0; tick < 15; ++tick)
            r.idle.tick();
        r.port.arrive("a");
        r.log.clear();
        r.loop.cycle();
        // At 15 the idle check fires first and puts the lamps out; only then is the port asked and
        // read. The port lamp comes last, written as the next pass begins.
        QCOMPARE(r.log, (kAllOut + QStringList{"count", "input", "Shape1 on"}));
        QCOMPARE(r.idle.idleTicks(), 0);
        QCOMPARE(r.view.text, "a");
    }

    void nothingHappensBeforeTheClick()
    {
        Reception r;
        r.port.setOpen(true);
        r.port.arrive("a");
        for (int tick = 0; tick < 15; ++tick)
            r.idle.tick();
        r.loop.cycle();
        QVERIFY(r.log.isEmpty());
        // Before start() a cycle does not even check the idle count: at 15 it would have fired and
        // stored 0.
        QCOMPARE(r.idle.idleTicks(), 15);
    }

    void secondClickReopensAndCountsAgain()
    {
        Reception r;
        r.port.setOpen(true);
        r.loop.start();
        for (int n = 1; n <= 5; ++n)
            r.chunk("x");
        r.port.setOpen(false); // "Blocca  la ricezione"
        r.chunk("lost while closed");
        // A cycle that reads nothing does not end the pass: five chunks took the count from 1 to
        // 6, and there it stays.
        QCOMPARE(r.loop.chunkCount(), 6);
        r.log.clear();
        r.loop.start();
        QCOMPARE(r.log, (QStringList{"open", "Shape1 on"}));
        QCOMPARE(r.loop.chunkCount(), 1);
        for (int n = 1; n <= 9; ++n)
            r.chunk("x");
        // Still no decoding after nine chunks. Had the count gone on from 6, the fifth would have
        // brought one.
        QCOMPARE(r.idle.idleTicks(), 0);
        r.chunk("P");
        QCOMPARE(r.idle.idleTicks(), 1); // the 10th chunk of the second run
        QCOMPARE(r.litDeviceLamp(), Lamp::Shape4);
    }

    void closedPortUnderLoopReadsNothing()
    {
        Reception r;
        r.port.setOpen(true);
        r.loop.start();
        r.port.setOpen(false);
        r.port.arrive("x");
        r.log.clear();
        r.loop.cycle();
        r.loop.cycle();
        // Each cycle asks once, and the waiting x is not fetched while the port is closed.
        QCOMPARE(r.log, (QStringList{"count", "count"}));
        QVERIFY(r.view.text.isEmpty());
    }

    void textIsBoundedNewestFirst()
    {
        Reception r;
        r.port.setOpen(true);
        r.loop.start();
        QString arrived;
        // Three times the bound makes the text overflow and takes it through many decodings, none
        // of which may change it. Neighbouring letters differ, so a lost or swapped character
        // would show.
        for (int n = 0; n < 3 * kReceivedTextBound; ++n) {
            const QChar c(u'a' + n % 26);
            arrived.prepend(c);
            r.chunk(c);
        }
        QCOMPARE(r.view.text, arrived.left(kReceivedTextBound));
    }

    void endStopsEverything()
    {
        Reception r;
        r.port.setOpen(true);
        r.loop.start();
        r.loop.end();
        // Cleared after end(), so that only what the later cycle and start() do is checked: end()
        // is final, and a new click does not reopen the port.
        r.log.clear();
        r.chunk("a");
        r.loop.start();
        QVERIFY(r.log.isEmpty());
        QVERIFY(r.view.text.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestReceiveLoop)
#include "tst_receiveloop.moc"
