/*
 * Runs the free function missingDisplay over a table of small environments and compares whether it
 * gives a reason with what the row expects. Each environment is built from the row's NAME=VALUE
 * strings alone, so the display of the machine that runs the test does not leak into it.
 */
#include "Display.h"

#include <QProcessEnvironment>
#include <QTest>

// Whether the window has a display to go to, judged from the environment
// before Qt would abort for want of one.
class TestDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingDisplay_data()
    {
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE
        QTest::addColumn<bool>("missing");
        QTest::newRow("nothing: a bare console") << QStringList{} << true;
        QTest::newRow("X display") << QStringList{"DISPLAY=:0"} << false;
        QTest::newRow("Wayland display") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false;
        QTest::newRow("empty DISPLAY") << QStringList{"DISPLAY="} << true;
        QTest::newRow("offscreen asked for") << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
        QTest::newRow("X asked for, no X display")
            << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"} << true;
        QTest::newRow("X with options asked for, X display")
            << QStringList{"QT_QPA_PLATFORM=xcb:nograb", "DISPLAY=:1"} << false;
        QTest::newRow("X, else offscreen") << QStringList{"QT_QPA_PLATFORM=xcb;offscreen"} << false;
        QTest::newRow("Wayland asked for: its plugin knows its default socket")
            << QStringList{"QT_QPA_PLATFORM=wayland"} << false;
    }
    void missingDisplay()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, missing);
        QProcessEnvironment environment;
        // Splits at the first '=' only, so a value may hold more of them; "DISPLAY=" becomes a
        // variable that is set but empty, which the table counts as no display.
        for (const QString& variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        // The leading :: is needed because this slot hides the function of the same name.
        const auto why = ::missingDisplay(environment);
        QCOMPARE(why.has_value(), missing);
        if (why)
            QVERIFY2(why->contains("DISPLAY") && why->endsWith('.'), qPrintable(*why));
    }
};

QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
