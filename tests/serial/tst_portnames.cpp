#include "PortList.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<PortRecord>)

namespace {

PortRecord builtIn(const QString& name)
{
    return {name, "/dev/" + name, PortRecord::Kind::BuiltIn, {}, {}};
}

PortRecord adapter(const QString& name, const QString& place = {})
{
    return {name, "/dev/" + name, PortRecord::Kind::Adapter, place, "FT232R USB UART"};
}

PortRecord other(const QString& name)
{
    return {name, "/dev/" + name, PortRecord::Kind::Other, {}, {}};
}

} // namespace

class TestPortNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void comNIsTheNthPortOfTheMachine_data()
    {
        QTest::addColumn<QList<PortRecord>>("machine");
        QTest::addColumn<QString>("chosen1");
        QTest::addColumn<QString>("chosen2");
        QTest::addColumn<QString>("com1");
        QTest::addColumn<QString>("com2");

        QTest::newRow("no port: the classic PC's devices, so the failure says what was tried")
            << QList<PortRecord>{} << ""
            << ""
            << "/dev/ttyS0"
            << "/dev/ttyS1";
        QTest::newRow("one adapter") << QList{adapter("ttyUSB0")} << ""
                                     << ""
                                     << "/dev/ttyUSB0"
                                     << "/dev/ttyS1";
        QTest::newRow("a built-in port before an adapter")
            << QList{adapter("ttyUSB0"), builtIn("ttyS0")} << ""
            << ""
            << "/dev/ttyS0"
            << "/dev/ttyUSB0";
        QTest::newRow("built-in ports by number")
            << QList{builtIn("ttyS10"), builtIn("ttyS2")} << ""
            << ""
            << "/dev/ttyS2"
            << "/dev/ttyS10";
        QTest::newRow("two adapters by socket, not by the order they were plugged in")
            << QList{adapter("ttyUSB0", "pci-0000:00:14.0-usb-0:10:1.0-port0"),
                     adapter("ttyUSB1", "pci-0000:00:14.0-usb-0:2:1.0-port0")}
            << ""
            << ""
            << "/dev/ttyUSB1"
            << "/dev/ttyUSB0";
        QTest::newRow("adapters without a known socket by name")
            << QList{adapter("ttyUSB0"), adapter("ttyACM0")} << ""
            << ""
            << "/dev/ttyACM0"
            << "/dev/ttyUSB0";
        QTest::newRow("other kinds of port take no number")
            << QList{other("ttyAMA0"), other("rfcomm0"), adapter("ttyACM0")} << ""
            << ""
            << "/dev/ttyACM0"
            << "/dev/ttyS1";
        QTest::newRow("the variable names the device, the other port keeps the rule")
            << QList{builtIn("ttyS0"), adapter("ttyUSB0")} << "/dev/pts/7"
            << ""
            << "/dev/pts/7"
            << "/dev/ttyUSB0";
    }
    void comNIsTheNthPortOfTheMachine()
    {
        QFETCH(QList<PortRecord>, machine);
        QFETCH(QString, chosen1);
        QFETCH(QString, chosen2);
        QFETCH(QString, com1);
        QFETCH(QString, com2);
        QCOMPARE(comDevice(1, machine, chosen1), com1);
        QCOMPARE(comDevice(2, machine, chosen2), com2);
    }
};

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
