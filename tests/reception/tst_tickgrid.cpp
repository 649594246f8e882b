/*
 * Checks how many milliseconds remain from a given moment to the n-th tick after it, on a grid of
 * 55 ms counted from a fixed start. Each row gives the moment in microseconds, finer than the
 * result, so that the rounding up of a part of a millisecond shows.
 */
#include "TickGrid.h"

#include <QTest>

using namespace std::chrono_literals;

class TestTickGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ticks every 55 ms from the start: how long until the n-th after now.
    void untilTheNthTick_data()
    {
        QTest::addColumn<qint64>("nowUs"); // after the start, in microseconds
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("untilMs");
        QTest::newRow("at the start, the first") << qint64(0) << 1 << 55;
        QTest::newRow("10 ms in") << qint64(10'000) << 1 << 45;
        QTest::newRow("half a millisecond before a tick: rounded up") << qint64(54'500) << 1 << 1;
        QTest::newRow("on a tick: the one after it") << qint64(55'000) << 1 << 55;
        QTest::newRow("just after a tick") << qint64(55'001) << 1 << 55;
        QTest::newRow("a second in: the 19th tick") << qint64(1'000'000) << 1 << 45;
        QTest::newRow("10 ms in, the tenth") << qint64(10'000) << 10 << 540;
        // 3,600,000 ms are 65,454 ticks and 30 ms, so the next tick is 25 ms away and the tenth
        // nine ticks later: 25 + 495 = 520.
        QTest::newRow("an hour in, the tenth") << qint64(3'600'000'000) << 10 << 520;
    }
    void untilTheNthTick()
    {
        QFETCH(qint64, nowUs);
        QFETCH(int, n);
        QFETCH(int, untilMs);
        const TickGrid::Clock::time_point start{1h};
        const TickGrid grid(start, 55ms);
        QCOMPARE(grid.untilTick(start + std::chrono::microseconds(nowUs), n).count(), untilMs);
    }
};

QTEST_APPLESS_MAIN(TestTickGrid)
#include "tst_tickgrid.moc"
