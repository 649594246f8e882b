/*
 * Checks isTerminalNumber, which looks up a device's major and minor number in a driver list
 * passed as text. The rows share one small list in the form of Linux's /proc/tty/drivers, so the
 * result does not depend on the machine. The answer has three states: yes, no, or nothing when the
 * list tells nothing.
 */
#include "TtyDrivers.h"

#include <QTest>

// A character device is a terminal when the kernel's list of terminal
// drivers holds its number: told without opening it.
class TestTtyDrivers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void terminalsAreKnownByTheirNumber_data()
    {
        QTest::addColumn<unsigned>("major");
        QTest::addColumn<unsigned>("minor");
        QTest::addColumn<bool>("terminal");
        QTest::newRow("a pseudo-terminal") << 136u << 3u << true;
        // Minor 65 lies within 64-111 of major 4.
        QTest::newRow("a built-in port, a range") << 4u << 65u << true;
        QTest::newRow("a port of a driver of one minor") << 188u << 0u << true;
        // The major matches, but the driver's single minor is 0, so both numbers must agree.
        QTest::newRow("beyond the driver's minors") << 188u << 1u << false;
        QTest::newRow("/dev/null, of no terminal driver") << 1u << 3u << false;
        // Major 5 stands on two lines, and the first has only minor 0; the search must go on to
        // the second.
        QTest::newRow("the console") << 5u << 1u << true;
    }
    void terminalsAreKnownByTheirNumber()
    {
        QFETCH(unsigned, major);
        QFETCH(unsigned, minor);
        QFETCH(bool, terminal);
        const QByteArray drivers =
            "/dev/tty             /dev/tty        5       0 system:/dev/tty\n"
            "/dev/console         /dev/console    5       1 system:console\n"
            "serial               /dev/ttyS       4 64-111 serial\n"
            "usbserial            /dev/ttyUSB   188       0 serial\n"
            "pty_slave            /dev/pts      136 0-1048575 pty:slave\n";
        const std::optional<bool> is = isTerminalNumber(drivers, major, minor);
        // Tells "not a terminal" from "not known" before the value is used.
        QVERIFY(is.has_value());
        QCOMPARE(*is, terminal);
    }

    void anEmptyListSaysNothing()
    {
        // The list above would call 4, 64 a serial port, so answering false here would be wrong:
        // without a usable line the result stays empty.
        QVERIFY(!isTerminalNumber({}, 4, 64).has_value());
        QVERIFY(!isTerminalNumber("garbage\n", 4, 64).has_value());
    }
};

QTEST_GUILESS_MAIN(TestTtyDrivers)
#include "tst_ttydrivers.moc"
