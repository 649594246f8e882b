/*
 * Tests a tick counter that wraps at 20 and an expiry check that fires while the count is above
 * 10. Ticks only move the count; expire() looks at it, and stores 0 when it fires. How often the
 * check runs between ticks therefore decides what is noticed, and the tests cover both a late
 * check and one after every tick.
 */
#include "IdleTimeout.h"

#include <QTest>

namespace {
// No expire() runs between these ticks, as when several are handled before the next check.
void tick(IdleTimeout& idle, int times)
{
    for (int i = 0; i < times; ++i)
        idle.tick();
}
} // namespace

class TestIdleTimeout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freeRunningCount_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("first tick") << 1 << 1;
        QTest::newRow("19 ticks") << 19 << 19;
        QTest::newRow("20 wraps to 0") << 20 << 0;
        QTest::newRow("45 ticks") << 45 << 5;
    }
    void freeRunningCount()
    {
        QFETCH(int, ticks);
        QFETCH(int, count);
        IdleTimeout idle;
        tick(idle, ticks);
        QCOMPARE(idle.idleTicks(), count);
    }

    // v is the value last stored, t the ticks since, all within one processing
    // of events: the check sees (v + t) mod 20 and fires from 11 to 19.
    void checkAfterTicks_data()
    {
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("fires");
        QTest::addColumn<int>("countAfter");
        QTest::newRow("before any tick") << false << 0 << false << 0;
        // restart() stores 1, not 0, so nine ticks give 10, the highest count that does not fire;
        // the tenth tick gives 11.
        QTest::newRow("decoding + 9 ticks: 10 stays") << true << 9 << false << 10;
        QTest::newRow("decoding + 10 ticks: 11 puts out") << true << 10 << true << 0;
        QTest::newRow("from 1, twelve ticks: 13 puts out") << true << 12 << true << 0;
        QTest::newRow("free count 15 puts out") << false << 15 << true << 0;
        QTest::newRow("free count 10 stays") << false << 10 << false << 10;
        // 1 + 19 = 20 wraps to 0: the count went through 11 to 19, but nobody checked it there.
        QTest::newRow("from 1, nineteen ticks wrap to 0") << true << 19 << false << 0;
    }
    void checkAfterTicks()
    {
        QFETCH(bool, decoded);
        QFETCH(int, ticks);
        QFETCH(bool, fires);
        QFETCH(int, countAfter);
        IdleTimeout idle;
        if (decoded)
            idle.restart();
        tick(idle, ticks);
        QCOMPARE(idle.expire(), fires);
        QCOMPARE(idle.idleTicks(), countAfter);
    }

    // A check that does not fire leaves the count alone, so 5 + 16 = 21 wraps to 1 and the range
    // that fires is passed unseen.
    void fromFiveSixteenTicksDoNothing()
    {
        IdleTimeout idle;
        tick(idle, 5);
        QVERIFY(!idle.expire());
        tick(idle, 16);
        QCOMPARE(idle.idleTicks(), 1);
        QVERIFY(!idle.expire());
    }

    // Checked after every tick: out 10 ticks after the decoding, then every 11.
    void putOutsWhenCheckedEveryTick()
    {
        IdleTimeout idle;
        idle.restart();
        QList<int> firedAt;
        for (int t = 1; t <= 45; ++t) {
            idle.tick();
            QVERIFY(idle.idleTicks() < IdleTimeout::kWrap);
            if (idle.expire())
                firedAt << t;
        }
        // The first wait starts from 1 and takes 10 ticks to reach 11; a firing stores 0, so each
        // later one takes 11.
        QCOMPARE(firedAt, (QList<int>{10, 21, 32, 43}));
    }
};

QTEST_APPLESS_MAIN(TestIdleTimeout)
#include "tst_idletimeout.moc"
