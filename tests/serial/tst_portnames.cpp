/*
 * Checks that device names survive conversion to text and back, and that the machine's serial
 * ports get the right COM numbers. portRecords() turns listed devices and by-path links into
 * records with a kind and a socket, inComOrder() puts the ports that take a number in order, and
 * comDevice() picks the device for one number. One test hands comDevice() ready-made records;
 * another starts from a folder laid out like /dev and follows the result through all three
 * functions.
 */
#include "DeviceNames.h"
#include "PortList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The record list travels through a data column, so QMetaType has to know its type.
Q_DECLARE_METATYPE(QList<PortRecord>)

namespace {

PortRecord builtIn(const QString& name)
{
    return {name, "/dev/" + name, PortRecord::Kind::BuiltIn, {}, {}};
}

// An empty place means that the adapter's socket is unknown, in which case its name decides the
// order.
PortRecord adapter(const QString& name, const QString& place = {})
{
    return {name, "/dev/" + name, PortRecord::Kind::Adapter, place, "FT232R USB UART"};
}

PortRecord other(const QString& name)
{
    return {name, "/dev/" + name, PortRecord::Kind::Other, {}, {}};
}

// A machine's /dev in a folder of its own: the devices the system lists, and
// udev's by-path links ("socket=device") to the adapters among them.
struct DevTree {
    QTemporaryDir root;
    // Keeps the order in which the devices were given; the records made from it are expected in
    // that same order.
    QList<ListedPort> listed;

    DevTree(const QStringList& devices, const QStringList& sockets)
    {
        QDir dev(root.path());
        dev.mkpath("dev");
        // Without sockets the folder is not made at all, which is how a row gets a machine with no
        // by-path links.
        if (!sockets.isEmpty())
            dev.mkpath("dev/serial/by-path");
        for (const QString& name : devices) {
            QFile device(root.filePath("dev/" + name));
            device.open(QIODevice::WriteOnly);
            // The file lies below the temporary root, but the path is the one the system would
            // report, so records and COM order show /dev/ names.
            listed.append({name, "/dev/" + name, {}});
        }
        for (const QString& socket : sockets) {
            const QStringList parts = socket.split('=');
            // The target is relative to the link's folder: from dev/serial/by-path,
            // "../../ttyUSB0" leads to dev/ttyUSB0 below the same root. The link is made even if
            // no such device exists, and one row relies on that.
            QFile::link("../../" + parts[1], root.filePath("dev/serial/by-path/" + parts[0]));
        }
    }
};

QString kindName(PortRecord::Kind kind)
{
    switch (kind) {
    case PortRecord::Kind::BuiltIn: return "built-in";
    case PortRecord::Kind::Adapter: return "adapter";
    case PortRecord::Kind::Other: return "other";
    }
    return {};
}

} // namespace

class TestPortNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deviceNamesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("/dev/ttyUSB0") << "/dev/ttyUSB0";
        QTest::newRow("UTF-8") << QByteArray("/dev/serial/porta-\xc3\xa8") << "/dev/serial/porta-è";
        // A lone 0xe8 is not valid UTF-8. It is kept as the code unit 0xDC00 + 0xE8 = 0xDCE8, an
        // unpaired surrogate that valid UTF-8 cannot produce, so the byte can be recovered.
        QTest::newRow("Latin-1, not UTF-8")
            << QByteArray("/tmp/porta-\xe8") << "/tmp/porta-" + QString(QChar(0xDCE8));
        // 0xc3 announces a second byte that does not follow, so it is kept the same way: 0xDC00 +
        // 0xC3 = 0xDCC3.
        QTest::newRow("UTF-8 cut short")
            << QByteArray("/tmp/\xc3") << "/tmp/" + QString(QChar(0xDCC3));
    }
    void deviceNamesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(deviceNameFromBytes(bytes), shown);
        // The way back must give the exact bytes, or a device with such a name could not be
        // opened.
        QCOMPARE(deviceNameBytes(deviceNameFromBytes(bytes)), bytes);
    }

    void comNIsTheNthPortOfTheMachine_data()
    {
        QTest::addColumn<QList<PortRecord>>("machine");
        // An empty choice leaves the number to the machine's ports.
        QTest::addColumn<QString>("chosen1");
        QTest::addColumn<QString>("chosen2");
        QTest::addColumn<QString>("com1");
        QTest::addColumn<QString>("com2");

        QTest::newRow("no port: the classic PC's devices, so the failure says what was tried")
            << QList<PortRecord>{} << ""
            << ""
            << "/dev/ttyS0"
            << "/dev/ttyS1";
        // The adapter is the first port and takes COM 1. There is no second port, so COM 2 falls
        // back to the classic device of its own number, /dev/ttyS1.
        QTest::newRow("one adapter") << QList{adapter("ttyUSB0")} << ""
                                     << ""
                                     << "/dev/ttyUSB0"
                                     << "/dev/ttyS1";
        // The built-in port is listed last and still comes first: kind goes before the order of
        // the list.
        QTest::newRow("a built-in port before an adapter")
            << QList{adapter("ttyUSB0"), builtIn("ttyS0")} << ""
            << ""
            << "/dev/ttyS0"
            << "/dev/ttyUSB0";
        // Numbers are compared as numbers, so 2 comes before 10; compared as text, ttyS10 would
        // come first.
        QTest::newRow("built-in ports by number")
            << QList{builtIn("ttyS10"), builtIn("ttyS2")} << ""
            << ""
            << "/dev/ttyS2"
            << "/dev/ttyS10";
        // The sockets differ in "0:10" and "0:2". Compared as numbers, 2 is lower, so ttyUSB1
        // becomes COM 1 although its own name is the higher one.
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
        // Both other ports stand before the adapter in the list and are passed over, so the
        // adapter is COM 1 and nothing is left for COM 2.
        QTest::newRow("other kinds of port take no number")
            << QList{other("ttyAMA0"), other("rfcomm0"), adapter("ttyACM0")} << ""
            << ""
            << "/dev/ttyACM0"
            << "/dev/ttyS1";
        // COM 2 stays the second port of the machine: the ttyS0 that COM 1 no longer uses is not
        // handed on to it.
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

    void machinePortsFromTheSystemsTree_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("sockets");
        QTest::addColumn<QStringList>("kinds");    // "name kind [socket]", as listed
        QTest::addColumn<QStringList>("comOrder"); // COM 1, COM 2, ...

        QTest::newRow("every kind of port by its name")
            << QStringList{"ttyAMA0", "ttyUSB0", "rfcomm0", "ttyS1", "ttyACM0", "ttyS0", "ttyGS0"}
            << QStringList{}
            << QStringList{"ttyAMA0 other",   "ttyUSB0 adapter", "rfcomm0 other", "ttyS1 built-in",
                           "ttyACM0 adapter", "ttyS0 built-in",  "ttyGS0 other"}
            << QStringList{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyUSB0"};
        // Sockets 2, 3 and 10 in that order give ttyUSB1, ttyACM0 and ttyUSB0, so the socket
        // outweighs the device's name.
        QTest::newRow("adapters by the socket they sit in")
            << QStringList{"ttyUSB0", "ttyUSB1", "ttyACM0"}
            << QStringList{"pci-0000:00:14.0-usb-0:10:1.0-port0=ttyUSB0",
                           "pci-0000:00:14.0-usb-0:2:1.0-port0=ttyUSB1",
                           "pci-0000:00:14.0-usb-0:3:1.0=ttyACM0"}
            << QStringList{"ttyUSB0 adapter pci-0000:00:14.0-usb-0:10:1.0-port0",
                           "ttyUSB1 adapter pci-0000:00:14.0-usb-0:2:1.0-port0",
                           "ttyACM0 adapter pci-0000:00:14.0-usb-0:3:1.0"}
            << QStringList{"/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyUSB0"};
        // The link to ttyUSB9 matches no listed device: it adds no record, and ttyUSB3 stays
        // without a socket.
        QTest::newRow("a link to a device the system does not list places nobody")
            << QStringList{"ttyUSB3", "ttyUSB0"}
            << QStringList{"pci-0000:00:14.0-usb-0:1:1.0-port0=ttyUSB9",
                           "pci-0000:00:14.0-usb-0:4:1.0-port0=ttyUSB0"}
            << QStringList{"ttyUSB3 adapter", "ttyUSB0 adapter pci-0000:00:14.0-usb-0:4:1.0-port0"}
            << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB3"};
        QTest::newRow("no by-path folder: adapters by name")
            << QStringList{"ttyUSB1", "ttyUSB0"} << QStringList{}
            << QStringList{"ttyUSB1 adapter", "ttyUSB0 adapter"}
            << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"};
    }
    void machinePortsFromTheSystemsTree()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, sockets);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, comOrder);
        DevTree tree(devices, sockets);
        QVERIFY(tree.root.isValid());

        const QList<PortRecord> ports = portRecords(tree.listed, tree.root.path());
        QStringList seen;
        // Each record becomes one line of text, so that a failed comparison shows name, kind and
        // socket together.
        for (const PortRecord& port : ports)
            seen << (port.name + " " + kindName(port.kind) +
                     (port.place.isEmpty() ? QString() : " " + port.place));
        QCOMPARE(seen, kinds);
        QStringList order;
        for (const PortRecord& port : inComOrder(ports))
            order << port.path;
        QCOMPARE(order, comOrder);
        // comDevice() must agree with the head of the sorted list, or the two would number the
        // ports differently.
        QCOMPARE(comDevice(1, ports, {}), comOrder.value(0));
    }
};

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
