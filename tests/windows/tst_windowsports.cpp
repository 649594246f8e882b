#include "FailureText.h"
#include "OpenFailure.h"
#include "SerialComponent.h"

#include <QSignalSpy>
#include <QTest>

#include <windows.h>

// What Windows says when a COM port does not open, as the user reads it.
class TestWindowsPorts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusalSaysWhy_data()
    {
        using F = PortFailure;
        QTest::addColumn<int>("systemError");
        QTest::addColumn<int>("portError");
        QTest::addColumn<PortFailure>("kind"); // a failure of the kind expected
        // A port that another program has open: Windows keeps it to that one.
        QTest::newRow("access denied")
            << int(ERROR_ACCESS_DENIED) << int(QSerialPort::PermissionError) << F(F::InUse{});
        QTest::newRow("sharing violation")
            << int(ERROR_SHARING_VIOLATION) << int(QSerialPort::UnknownError) << F(F::InUse{});
        QTest::newRow("refused, without the system's word")
            << 0 << int(QSerialPort::PermissionError) << F(F::InUse{});
        QTest::newRow("no such port") << int(ERROR_FILE_NOT_FOUND)
                                      << int(QSerialPort::DeviceNotFoundError) << F(F::Missing{});
        QTest::newRow("no such port, without the system's word")
            << 0 << int(QSerialPort::DeviceNotFoundError) << F(F::Missing{});
        QTest::newRow("a failing device")
            << int(ERROR_GEN_FAILURE) << int(QSerialPort::UnknownError) << F(F::Other{});
    }
    void refusalSaysWhy()
    {
        QFETCH(int, systemError);
        QFETCH(int, portError);
        QFETCH(PortFailure, kind);
        const PortFailure failure =
            openFailure(QStringLiteral("COM3"), QStringLiteral("COM3"), LinePlaces{},
                        {QSerialPort::SerialPortError(portError), systemError});
        QCOMPARE(failure.what.index(), kind.what.index());
        if (kind.is<PortFailure::InUse>())
            QCOMPARE(failureText(failure), "la porta è in uso da un altro programma.");
        if (kind.is<PortFailure::Other>())
            QCOMPARE(std::get<PortFailure::Other>(failure.what).systemError, systemError);
    }

    // The real port, through the system: a COM port that is not there is
    // refused as missing, under its own name, two digits too.
    void missingPortIsRefusedAsMissing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("COM9") << "COM9";
        QTest::newRow("COM12") << "COM12";
    }
    void missingPortIsRefusedAsMissing()
    {
        QFETCH(QString, name);
        SerialComponent comm;
        comm.setPortConfiguration({.com1 = PortChoice{name}});
        QSignalSpy failed(&comm, &SerialComponent::failed);
        comm.setPortOpen(true);
        QTRY_COMPARE(failed.count(), 1);
        const auto failure = failed.first().first().value<PortFailure>();
        QVERIFY(failure.is<PortFailure::Missing>());
        QCOMPARE(failure.device, name);
        QVERIFY(!comm.portOpen());
    }
};

QTEST_GUILESS_MAIN(TestWindowsPorts)
#include "tst_windowsports.moc"
