#include "RepaintLimiter.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

namespace {
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

class TestRepaintLimiter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstChangeShowsAtOnce()
    {
        QLineEdit box;
        RepaintLimiter limiter(&box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        limiter.hold();
        box.setText("a");
        QVERIFY(box.updatesEnabled());
    }

    void steadyChangesAreHeldAndTheLastOneShows()
    {
        QLineEdit box;
        box.setFocusPolicy(Qt::NoFocus); // no blinking cursor to add paints
        RepaintLimiter limiter(&box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        PaintCounter counter;
        box.installEventFilter(&counter);

        // 30 characters a second for a second, as at 300 bit/s.
        QElapsedTimer clock;
        clock.start();
        for (int n = 0; n < 30; ++n) {
            limiter.hold();
            box.setText(QString(n + 1, 'x'));
            QTest::qWait(33);
        }
        const qint64 elapsed = clock.elapsed();
        QTRY_VERIFY(box.updatesEnabled()); // the last change is not left held
        QTest::qWait(2 * RepaintLimiter::kIntervalMs);
        // The first change at once, one each interval after it, and the last.
        const int allowed = int(elapsed / RepaintLimiter::kIntervalMs) + 3;
        QVERIFY2(counter.paints <= allowed, qPrintable(QString::number(counter.paints)));
        QVERIFY(counter.paints >= 2);
    }
};

QTEST_MAIN(TestRepaintLimiter)
#include "tst_repaintlimiter.moc"
