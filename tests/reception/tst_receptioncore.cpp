/*
 * Drives ReceptionCore directly, with no port or event loop, and compares what it tells a FakeView
 * with a log of plain strings. The tests play the part of the receive loop: countChunkToCome goes
 * before its takeChunk, and countTick before checkIdle. Ten counted chunks after a restart bring a
 * decoding, and an eleventh tick brings the idle timeout. Because the log is an ordered list, the
 * order of the lamp calls is checked along with their states.
 */
#include "FakeReception.h"
#include "ReceptionCore.h"
#include "Telegram.h"

#include <QTest>

namespace {

const QString SYN{QChar(kSyncCharacter)};
// The order is part of the expectation: device 1 before device 2, and off before on.
const QStringList kAllOut{"device 1 off: out", "device 1 on: out", "device 2 off: out",
                          "device 2 on: out"};

} // namespace

// The counters that reception owns, as a decoding and the idle check leave them.
class TestReceptionCore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever its code, a decoding sets ChunkCount and IdleTicks to 1.
    void decodingRestartsBothCounts_data()
    {
        QTest::addColumn<QString>("tenth");
        QTest::addColumn<QStringList>("lamps");
        // For F the lit lamp is logged first and the other three go out after it, so the order
        // differs from kAllOut.
        QTest::newRow("F") << SYN + "F"
                           << QStringList{"device 1 on: lit", "device 1 off: out",
                                          "device 2 off: out", "device 2 on: out"};
        QTest::newRow("a code outside the table") << SYN + "A" << kAllOut;
        QTest::newRow("SYN last: no command character") << SYN << kAllOut;
    }
    void decodingRestartsBothCounts()
    {
        QFETCH(QString, tenth);
        QFETCH(QStringList, lamps);
        QStringList log;
        FakeView view(log);
        ReceptionCore core(view);
        // Five ticks take the idle count away from 1, so the 1 checked at the end must come from
        // the decoding.
        for (int tick = 0; tick < 5; ++tick)
            core.countTick();
        // From this restart it takes ten calls of countChunkToCome to reach 10; a decoding leaves
        // the count at 1, so after one nine calls are enough.
        core.restartChunkCount();
        for (int n = 1; n <= 9; ++n) {
            core.countChunkToCome();
            core.takeChunk("x");
        }
        QVERIFY(log.isEmpty());
        core.countChunkToCome();
        QCOMPARE(core.chunkCount(), 10);
        core.takeChunk(tenth);
        QCOMPARE(log, lamps);
        QCOMPARE(core.chunkCount(), 1);
        QCOMPARE(core.idleTicks(), 1);
        // Newer chunks go in front: the tenth stands before the nine x.
        QCOMPARE(view.shown, tenth + QString(9, 'x'));
    }

    void idleCheckAfterTenAndElevenTicks()
    {
        QStringList log;
        FakeView view(log);
        ReceptionCore core(view);
        for (int tick = 0; tick < 10; ++tick)
            core.countTick();
        // The limit has to be passed, not just reached: at 10 ticks the check does nothing, at 11
        // it puts all four lamps out and sets the count to 0, where a decoding leaves 1.
        core.checkIdle();
        QVERIFY(log.isEmpty());
        QCOMPARE(core.idleTicks(), 10);
        core.countTick();
        core.checkIdle();
        QCOMPARE(log, kAllOut);
        QCOMPARE(core.idleTicks(), 0);
    }

    void viewIsToldWhatSetTheLamps_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::addColumn<QString>("tenth");
        QTest::addColumn<QStringList>("lamps");
        QTest::newRow("a decoding of F")
            << false << SYN + "F"
            << QStringList{"device 1 on: lit", "device 1 off: out", "device 2 off: out",
                           "device 2 on: out", "by decoding"};
        QTest::newRow("a decoding of a code outside the table")
            << false << SYN + "A" << kAllOut + QStringList{"by decoding"};
        QTest::newRow("the idle timeout") << true << QString() << kAllOut + QStringList{"by idle"};
    }
    // Once all four device lamps are set, and only then, the view hears what
    // set them.
    void viewIsToldWhatSetTheLamps()
    {
        QFETCH(bool, idle);
        QFETCH(QString, tenth);
        QFETCH(QStringList, lamps);
        struct ToldView : FakeView {
            using FakeView::FakeView;
            // Points at the view's own log, so the word lands in the same list as the lamp lines
            // and its place after them is compared. The inherited constructor leaves it null, so
            // it has to be set before the core is used.
            QStringList* told = nullptr;
            void deviceLampsSet(LampsSetBy by) override
            {
                *told << (by == LampsSetBy::Decoding ? "by decoding" : "by idle");
            }
        };
        QStringList log;
        ToldView view(log);
        view.told = &log;
        ReceptionCore core(view);
        core.restartChunkCount();
        // The idle flag picks one of the two loops: ten chunks for a decoding, or eleven ticks for
        // the timeout.
        for (int n = 1; !idle && n <= 10; ++n) {
            core.countChunkToCome();
            core.takeChunk(n == 10 ? tenth : QStringLiteral("x"));
        }
        for (int tick = 0; idle && tick < 11; ++tick) {
            core.countTick();
            core.checkIdle();
        }
        QCOMPARE(log, lamps);
    }

    void userTextIsTheText()
    {
        QStringList log;
        FakeView view(log);
        ReceptionCore core(view);
        core.takeChunk("abc");
        // The user's text replaces the whole text, here abc, and the next chunk goes in front of
        // it: n gives nabXc.
        core.takeUserText("abXc");
        QCOMPARE(core.text(), "abXc");
        core.takeChunk("n");
        QCOMPARE(core.text(), "nabXc");
        QCOMPARE(view.shown, "nabXc");
    }
};

QTEST_APPLESS_MAIN(TestReceptionCore)
#include "tst_receptioncore.moc"
