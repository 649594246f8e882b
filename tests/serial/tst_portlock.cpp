#include "PortLock.h"

#include <QTest>

#include <optional>

class TestPortLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryLockFileFormat_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QString>("program");

        QTest::newRow("HDB, as minicom and lockdev write it")
            << QByteArray("      4242\n") << qint64(4242) << "";
        QTest::newRow("Qt's own: PID, program, host")
            << QByteArray("4242\nsorvane\nbanco\n") << qint64(4242) << "sorvane";
        QTest::newRow("Qt's own with the machine's id after the host")
            << QByteArray("17\nminicom\nbanco\n8f3a\n12345\n") << qint64(17) << "minicom";
        QTest::newRow("binary PID of old UUCP")
            << QByteArray::fromRawData("\x92\x10\x00\x00", 4) << qint64(0x1092) << "";
        QTest::newRow("empty") << QByteArray() << qint64(0) << "";
        QTest::newRow("no number") << QByteArray("busy\n") << qint64(0) << "";
        QTest::newRow("PID zero") << QByteArray("         0\n") << qint64(0) << "";
    }
    void readsEveryLockFileFormat()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, pid);
        QFETCH(QString, program);
        const std::optional<LockOwner> owner = parseLockFile(content);
        QCOMPARE(owner.has_value(), pid != 0);
        if (owner) {
            QCOMPARE(owner->pid, pid);
            QCOMPARE(owner->program, program);
        }
    }

    void looksUnderEveryNameProgramsLockBy_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("adapter") << "/dev/ttyUSB0"
                                 << "/dev/ttyUSB0" << QStringList{"LCK..ttyUSB0"};
        QTest::newRow("pseudo-terminal") << "/dev/pts/3"
                                         << "/dev/pts/3" << QStringList{"LCK..pts_3", "LCK..3"};
        QTest::newRow("link by id: its own name, and the device it leads to")
            << "/dev/serial/by-id/usb-FTDI-if00-port0"
            << "/dev/ttyUSB1"
            << QStringList{"LCK..serial_by-id_usb-FTDI-if00-port0", "LCK..ttyUSB1"};
    }
    void looksUnderEveryNameProgramsLockBy()
    {
        QFETCH(QString, device);
        QFETCH(QString, target);
        QFETCH(QStringList, names);
        QCOMPARE(lockFileNames(device, target), names);
    }

    void findsTheFlockHolder_data()
    {
        QTest::addColumn<QByteArray>("locks");
        QTest::addColumn<qint64>("holder");

        const QByteArray others = "1: POSIX  ADVISORY  WRITE 900 00:1a:77 0 EOF\n"
                                  "2: FLOCK  ADVISORY  WRITE 901 fd:01:5 0 EOF\n";
        QTest::newRow("held") << others + "3: FLOCK  ADVISORY  WRITE 4242 00:1b:5 0 EOF\n"
                              << qint64(4242);
        QTest::newRow("a waiter is no holder")
            << others + "3: -> FLOCK  ADVISORY  WRITE 4243 00:1b:5 0 EOF\n"
            << qint64(0);
        QTest::newRow("another file, a POSIX lock on this one")
            << others + "3: POSIX  ADVISORY  WRITE 4244 00:1b:5 0 EOF\n"
            << qint64(0);
        QTest::newRow("nothing") << QByteArray() << qint64(0);
    }
    void findsTheFlockHolder()
    {
        QFETCH(QByteArray, locks);
        QFETCH(qint64, holder);
        QCOMPARE(flockHolder(locks, 0, 0x1b, 5).value_or(0), holder);
    }
};

QTEST_GUILESS_MAIN(TestPortLock)
#include "tst_portlock.moc"
