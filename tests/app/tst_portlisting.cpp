/*
 * Hands hand-made configurations and port lists to portListing and compares the text it returns
 * with the listing expected. The functions in PortListingSources answer for the machine, so no row
 * needs a serial port; only the test of an adapter's stable name touches the disk, in a temporary
 * folder laid out like /dev. The helpers in the unnamed namespace build the records and
 * configurations that the tests share.
 */
#include "Configuration.h"
#include "PortListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The data table stores its cells through Qt's metatypes, and QFETCH checks by them that the type
// asked for is the column's.
Q_DECLARE_METATYPE(Configuration)
Q_DECLARE_METATYPE(QList<PortRecord>)

namespace {

using enum PortChoice::Origin;
constexpr auto kOption = PortChoice::Origin::CommandLine; // not the struct of that name

// With nothing in the last field, the listing shows the device alone: builtIn("ttyS0") appears as
// "/dev/ttyS0".
PortRecord builtIn(const QString& name)
{
    return {name, "/dev/" + name, PortRecord::Kind::BuiltIn, {}, {}};
}

// The last field is what the listing puts after the dash: adapter("ttyUSB0") appears as
// "/dev/ttyUSB0 - FT232R USB UART".
PortRecord adapter(const QString& name)
{
    return {name, "/dev/" + name, PortRecord::Kind::Adapter, "pci-0000:00:14.0-usb-0:2:1.0",
            "FT232R USB UART"};
}

// The machine's folder first, then the user's. The listing adds "/ports.conf" to each and names
// them the other way round, the user's first.
const PortsFolders kFolders{"/etc/sorvane", "/home/ada/.config/sorvane"};

// A port left at nullopt is one that nobody chose: the listing then takes the machine's port of
// that number, or the classic PC's device where there is none.
Configuration configured(std::optional<PortChoice> com1, std::optional<PortChoice> com2,
                         const PortsFolders& folders = kFolders)
{
    Configuration configuration;
    configuration.ports.com1 = com1;
    configuration.ports.com2 = com2;
    configuration.folders = folders;
    return configuration;
}

} // namespace

class TestPortListing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsWhereEachPortComesFrom_data()
    {
        QTest::addColumn<Configuration>("configuration");
        QTest::addColumn<QList<PortRecord>>("machine");
        QTest::addColumn<QStringList>("present"); // the devices that are there
        QTest::addColumn<QString>("listing");
        const std::optional<PortChoice> none;
        // The adapter comes first here and second in each listing below: putting the ports in COM
        // order is portListing's work, not the caller's.
        const QList<PortRecord> machine{adapter("ttyUSB0"), builtIn("ttyS0")};

        QTest::newRow("the machine's own ports")
            << configured(none, none) << machine << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}
            << "Serial ports, in COM order:\n"
               "  /dev/ttyS0\n"
               "  /dev/ttyUSB0 - FT232R USB UART\n"
               "COM 1: /dev/ttyS0\n"
               "  the machine's 1st serial port\n"
               "COM 2: /dev/ttyUSB0 - FT232R USB UART\n"
               "  the machine's 2nd serial port\n"
               "\n"
               "To keep this choice, put these lines in a ports file,\n"
               "/home/ada/.config/sorvane/ports.conf for this user or "
               "/etc/sorvane/ports.conf for every user:\n"
               "  COM1 = /dev/ttyS0\n"
               "  COM2 = /dev/ttyUSB0\n";
        // Neither chosen device is among the machine's ports. Only /dev/pts/3 is present, so COM 2
        // is marked missing and its line to keep starts with "#": pasted into a ports file, it
        // chooses nothing.
        QTest::newRow("the options and the variables; a device that is not there")
            << configured(PortChoice{"/dev/pts/3", kOption}, PortChoice{"/dev/pts/4", Environment})
            << machine << QStringList{"/dev/pts/3"}
            << "Serial ports, in COM order:\n"
               "  /dev/ttyS0\n"
               "  /dev/ttyUSB0 - FT232R USB UART\n"
               "COM 1: /dev/pts/3\n"
               "  from --com1\n"
               "COM 2: /dev/pts/4 (missing: no such device)\n"
               "  from SORVANE_COM2\n"
               "\n"
               "To keep this choice, put these lines in a ports file,\n"
               "/home/ada/.config/sorvane/ports.conf for this user or "
               "/etc/sorvane/ports.conf for every user:\n"
               "  COM1 = /dev/pts/3\n"
               "  # COM2 = /dev/pts/4\n";
        // The choices cross the COM order, and the adapter's description goes with its device to
        // COM 1. The last two fields of a choice, file and line, come back in its "from" line.
        QTest::newRow("the files, with their lines")
            << configured(PortChoice{"/dev/ttyUSB0", File, "/etc/sorvane/ports.conf", 2},
                          PortChoice{"/dev/ttyS0", File, "/home/ada/.config/sorvane/ports.conf", 5})
            << machine << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}
            << "Serial ports, in COM order:\n"
               "  /dev/ttyS0\n"
               "  /dev/ttyUSB0 - FT232R USB UART\n"
               "COM 1: /dev/ttyUSB0 - FT232R USB UART\n"
               "  from /etc/sorvane/ports.conf, line 2\n"
               "COM 2: /dev/ttyS0\n"
               "  from /home/ada/.config/sorvane/ports.conf, line 5\n"
               "\n"
               "To keep this choice, put these lines in a ports file,\n"
               "/home/ada/.config/sorvane/ports.conf for this user or "
               "/etc/sorvane/ports.conf for every user:\n"
               "  COM1 = /dev/ttyUSB0\n"
               "  COM2 = /dev/ttyS0\n";
        // A port of Kind::Other gets no COM number even though it is present, so both ports fall
        // back to /dev/ttyS0 and /dev/ttyS1. Without a user's folder the advice names the
        // machine's file alone.
        QTest::newRow("no serial port: the classic PC's devices, which are not there")
            << configured(none, none, {"/etc/sorvane", ""})
            << QList<PortRecord>{{"ttyAMA0", "/dev/ttyAMA0", PortRecord::Kind::Other, {}, {}}}
            << QStringList{"/dev/ttyAMA0"}
            << "Serial ports, in COM order: none\n"
               "Other serial ports, without a COM number:\n"
               "  /dev/ttyAMA0\n"
               "COM 1: /dev/ttyS0 (missing: no such device)\n"
               "  the classic PC's device: this machine has no 1st serial port\n"
               "COM 2: /dev/ttyS1 (missing: no such device)\n"
               "  the classic PC's device: this machine has no 2nd serial port\n"
               "\n"
               "To keep this choice, put these lines in a ports file,\n"
               "/etc/sorvane/ports.conf for every user:\n"
               "  # COM1 = /dev/ttyS0\n"
               "  # COM2 = /dev/ttyS1\n";
        // With neither folder there is no file to keep the choice in, and the listing ends after
        // COM 2. The option for COM 1 does not shift the numbers: COM 2 still asks for a 2nd port,
        // which a machine with one lacks.
        QTest::newRow("no ports files, as on Windows")
            << configured(PortChoice{"/dev/pts/3", kOption}, none, {})
            << QList<PortRecord>{builtIn("ttyS0")} << QStringList{"/dev/pts/3", "/dev/ttyS1"}
            << "Serial ports, in COM order:\n"
               "  /dev/ttyS0\n"
               "COM 1: /dev/pts/3\n"
               "  from --com1\n"
               "COM 2: /dev/ttyS1\n"
               "  the classic PC's device: this machine has no 2nd serial port\n";
    }
    void listsWhereEachPortComesFrom()
    {
        QFETCH(Configuration, configuration);
        QFETCH(QList<PortRecord>, machine);
        QFETCH(QStringList, present);
        QFETCH(QString, listing);
        // The lambda refers to present, which must outlive sources. No folder of stable links is
        // given, and the rows expect an adapter to be kept by its plain device.
        const PortListingSources sources{
            machine, [&present](const QString& device) { return present.contains(device); }, {}};
        QCOMPARE(portListing(configuration, sources), listing);
    }

    // The kernel's console is known by its device, whatever COM n calls it:
    // marked wherever it is listed, and never a line to keep.
    void theConsoleIsMarkedAndNeverKept()
    {
        // Each device counts as present here, so a line to keep is commented out because of the
        // console and not because a device is missing.
        const PortListingSources sources{
            {builtIn("ttyS0"), adapter("ttyUSB0")},
            [](const QString&) { return true; },
            {},
            [](const QString& device) {
                // Two paths lead to the one console, ttyS0: its own device and an alias that is
                // not among the machine's ports.
                return QString(device == "/dev/ttyS0" || device == "/dev/console-alias" ? "ttyS0"
                                                                                        : "");
            }};
        // COM 1 reaches the console by default and COM 2 by an option; neither way leaves a line
        // that would choose it.
        QCOMPARE(portListing(configured(std::nullopt, PortChoice{"/dev/console-alias", kOption}),
                             sources),
                 "Serial ports, in COM order:\n"
                 "  /dev/ttyS0 (the kernel's console: not opened)\n"
                 "  /dev/ttyUSB0 - FT232R USB UART\n"
                 "COM 1: /dev/ttyS0 (the kernel's console: not opened)\n"
                 "  the machine's 1st serial port\n"
                 "COM 2: /dev/console-alias (the kernel's console: not opened)\n"
                 "  from --com2\n"
                 "\n"
                 "To keep this choice, put these lines in a ports file,\n"
                 "/home/ada/.config/sorvane/ports.conf for this user or "
                 "/etc/sorvane/ports.conf for every user:\n"
                 "  # COM1: /dev/ttyS0 is the kernel's console; name another line here\n"
                 "  # COM2: /dev/console-alias is the kernel's console; name another line here\n");
    }

    // The line to keep names an adapter by its link in /dev/serial/by-id,
    // which follows it to whatever socket it is plugged into.
    void keepsAnAdapterByItsStableName()
    {
        // Takes the place of /dev, so that the link and its target are the test's own.
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        const QString device = dev.filePath("ttyUSB0");
        QFile made(device);
        QVERIFY(made.open(QIODevice::WriteOnly));
        QVERIFY(QDir(dev.path()).mkpath("serial/by-id"));
        const QString link = dev.filePath("serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0");
        // The target is relative to the link's own folder: from serial/by-id, two steps up lead to
        // the ttyUSB0 made above.
        QVERIFY(QFile::link("../../ttyUSB0", link));

        // The machine's list is empty, so the stable name can come only from the links in the
        // folder given last.
        const PortListingSources sources{
            {}, [](const QString&) { return true; }, dev.filePath("serial/by-id")};
        // COM 1 is chosen by the plain device and COM 2 by the link itself; both must end up as
        // the link in the lines to keep.
        const QString listing = portListing(
            configured(PortChoice{device, kOption}, PortChoice{link, kOption}), sources);
        QVERIFY2(listing.endsWith("  COM1 = " + link + "\n  COM2 = " + link + "\n"),
                 qPrintable(listing));
        // Only the line to keep changes its name: the COM 1 entry still shows the device as it was
        // chosen.
        QVERIFY2(listing.contains("COM 1: " + device + "\n"), qPrintable(listing));
    }
};

// Needs no display: the listing is plain text, and a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestPortListing)
#include "tst_portlisting.moc"
