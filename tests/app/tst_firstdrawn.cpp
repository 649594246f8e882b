#include "FirstDrawn.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Counts the paints a widget is given.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// Work that waits until the window is first drawn: once, after that paint.
class TestFirstDrawn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsOnceAfterTheFirstPaint()
    {
        QWidget window;
        window.resize(120, 40);
        PaintCount count;
        window.installEventFilter(&count);
        int runs = 0;
        int paintsBefore = -1;
        afterFirstDrawn(window, &window, [&] {
            ++runs;
            paintsBefore = count.paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // not shown, not drawn
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsBefore >= 1);
        // Drawn again: nothing more runs.
        window.repaint();
        int marks = 0;
        QWidget again;
        afterFirstDrawn(again, &again, [&marks] { ++marks; });
        again.show();
        QTRY_COMPARE(marks, 1);
        QCOMPARE(runs, 1);
    }

    // What it was for is gone by the time the window is drawn: nothing runs.
    void nothingOnceItsContextIsGone()
    {
        QWidget window;
        auto context = std::make_unique<QObject>();
        int runs = 0;
        int marks = 0;
        afterFirstDrawn(window, context.get(), [&runs] { ++runs; });
        afterFirstDrawn(window, &window, [&marks] { ++marks; });
        context.reset();
        window.show();
        QTRY_COMPARE(marks, 1);
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(TestFirstDrawn)
#include "tst_firstdrawn.moc"
