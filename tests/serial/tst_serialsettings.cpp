/*
 * Checks the text form of a line's settings, "speed,parity,data bits,stop bits", and the state
 * SerialComponent keeps. parseSerialSettings turns the text into typed values or nothing, and
 * serialSettingsText writes them back. The good rows serve both directions, while the bad ones go
 * to the parser and to the component. The last test covers port numbers and the devices they stand
 * for. No port is opened.
 */
#include "PortConfiguration.h"
#include "PortName.h"
#include "SerialComponent.h"
#include "SerialSettings.h"

#include <QTest>

class TestSerialSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parses_data()
    {
        // The enum values are held as int, and parses() casts to int as well, because QTEST needs
        // the same type on both sides.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopBits");
        QTest::newRow("the line's own")
            << "300,N,8,1" << 300 << int(QSerialPort::NoParity) << 8 << int(QSerialPort::OneStop);
        QTest::newRow("lower case")
            << "9600,n,8,1" << 9600 << int(QSerialPort::NoParity) << 8 << int(QSerialPort::OneStop);
        QTest::newRow("even, 7, 2") << "1200,e,7,2" << 1200 << int(QSerialPort::EvenParity) << 7
                                    << int(QSerialPort::TwoStop);
        QTest::newRow("odd, 5, 1.5") << "110,O,5,1.5" << 110 << int(QSerialPort::OddParity) << 5
                                     << int(QSerialPort::OneAndHalfStop);
        QTest::newRow("mark") << "19200,M,6,1" << 19200 << int(QSerialPort::MarkParity) << 6
                              << int(QSerialPort::OneStop);
        QTest::newRow("space") << "2400,s,8,1" << 2400 << int(QSerialPort::SpaceParity) << 8
                               << int(QSerialPort::OneStop);
    }
    void parses()
    {
        QFETCH(QString, text);
        const auto settings = parseSerialSettings(text);
        // Ends the test before an empty result is dereferenced.
        QVERIFY(settings);
        QTEST(int(settings->baudRate), "baud");
        QTEST(int(settings->parity), "parity");
        QTEST(int(settings->dataBits), "dataBits");
        QTEST(int(settings->stopBits), "stopBits");
    }

    // The typed settings as the Settings property writes them: what they
    // parse from, in capitals.
    void writtenAsText_data() { parses_data(); }
    void writtenAsText()
    {
        QFETCH(QString, text);
        // The parser drops the case of the parity letter, so "1200,e,7,2" comes back as
        // "1200,E,7,2". The result can be dereferenced unchecked, since parses() requires a value
        // for the same rows.
        QCOMPARE(serialSettingsText(*parseSerialSettings(text)), text.toUpper());
    }

    void refusesMalformed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("three fields") << "300,N,8";
        QTest::newRow("five fields") << "300,N,8,1,1";
        QTest::newRow("speed not a number") << "fast,N,8,1";
        QTest::newRow("speed zero") << "0,N,8,1";
        QTest::newRow("speed negative") << "-300,N,8,1";
        QTest::newRow("unknown parity") << "300,X,8,1";
        QTest::newRow("parity word") << "300,NO,8,1";
        // 4 and 9 lie just outside the 5 to 8 data bits that the good rows take.
        QTest::newRow("4 data bits") << "300,N,4,1";
        QTest::newRow("9 data bits") << "300,N,9,1";
        QTest::newRow("3 stop bits") << "300,N,8,3";
        // Blanks are not trimmed here, unlike around the names in a ports file.
        QTest::newRow("blanks") << "300, N, 8, 1";
    }
    void refusesMalformed()
    {
        QFETCH(QString, text);
        QVERIFY(!parseSerialSettings(text));
        SerialComponent comm;
        // These settings differ from the initial "9600,n,8,1", so a refused text that put the
        // component back to its start would show, as would one that was stored.
        QVERIFY(comm.setSettings("300,N,8,1"));
        QVERIFY(!comm.setSettings(text));
        QCOMPARE(comm.settings(), "300,N,8,1");
    }

    void initialState()
    {
        SerialComponent comm;
        QCOMPARE(comm.commPort(), 1);
        // The initial text has a small n, although serialSettingsText writes capitals.
        QCOMPARE(comm.settings(), "9600,n,8,1");
        QCOMPARE(comm.inputLen(), 0);
        QVERIFY(!comm.portOpen());
        QCOMPARE(comm.inBufferCount(), 0);
        QCOMPARE(comm.input(), QString());
    }

    void portNumbersMapToDevices()
    {
        // A device named for the port goes before the system's default name; com1 is simply left
        // unset.
        QCOMPARE(deviceForPort(2, {.com2 = PortChoice{"/dev/ttyUSB0"}}), "/dev/ttyUSB0");
        const PortConfiguration none;
#ifdef Q_OS_WIN
        QCOMPARE(deviceForPort(1, none), "COM1");
        QCOMPARE(deviceForPort(2, none), "COM2");
#else
        // Ports count from 1 and the ttyS devices from 0, so port 2 is /dev/ttyS1.
        QCOMPARE(deviceForPort(1, none), "/dev/ttyS0");
        QCOMPARE(deviceForPort(2, none), "/dev/ttyS1");
#endif
        SerialComponent comm;
        // 0 is refused because the numbering starts at 1.
        QVERIFY(!comm.setCommPort(0));
        QVERIFY(comm.setCommPort(2));
        QCOMPARE(comm.commPort(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSerialSettings)
#include "tst_serialsettings.moc"
