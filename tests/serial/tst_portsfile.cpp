/*
 * Checks how files that name the devices of COM 1 and COM 2 are read: one text through
 * PortsFile::parse(), then several files in turn through PortsFile::readAll(). Each result is
 * compared as a device with the file and line it came from, put together by said(), and as an
 * exact list of warnings. A later line or file replaces an earlier choice for the same port, while
 * a line that cannot be used adds a warning and leaves earlier choices alone.
 */
#include "PortsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Serves only as a name: parse() gets the text separately and puts this path into origins and
// warnings.
const QString kSystem = QStringLiteral("/etc/sorvane/ports.conf");

// True only if the file took the whole text. It closes on return, so the content is written out
// before a test reads it.
bool write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// "device @ line", or empty: what a file says of one port.
QString said(const std::optional<PortChoice>& choice)
{
    // A port without a choice gives empty text, which matches an empty column in the rows.
    if (!choice)
        return {};
    // This text is expected by no row, so a choice from elsewhere fails the comparison.
    if (choice->origin != PortChoice::Origin::File)
        return QStringLiteral("not from a file");
    // For example "/dev/ttyUSB1 @ /etc/sorvane/ports.conf:5".
    return QStringLiteral("%1 @ %2:%3").arg(choice->device, choice->file).arg(choice->line);
}

} // namespace

class TestPortsFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("com1"); // device @ file:line, or empty
        QTest::addColumn<QString>("com2");
        QTest::addColumn<QStringList>("warnings");
        const QString at = " @ " + kSystem + ":";
        const QString byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";

        QTest::newRow("empty") << ""
                               << ""
                               << "" << QStringList{};
        QTest::newRow("both ports, with comments and blank lines")
            << "# the adapters on this desk\n\nCOM1 = " + byId + "\n   # COM 2\nCOM2=/dev/ttyUSB1\n"
            << byId + at + "3"
            << "/dev/ttyUSB1" + at + "5" << QStringList{};
        // The blanks after the device are dropped too; kept, they would become part of its name.
        QTest::newRow("any case, a blank inside, blanks and tabs around")
            << "  com 2 \t=\t /dev/ttyACM0  \n"
            << ""
            << "/dev/ttyACM0" + at + "1" << QStringList{};
        // The carriage return belongs to the line end. Left in place, it would be the last
        // character of the first device's name.
        QTest::newRow("Windows line ends, no last line end")
            << "COM1 = /dev/ttyUSB0\r\nCOM2 = /dev/ttyUSB1"
            << "/dev/ttyUSB0" + at + "1"
            << "/dev/ttyUSB1" + at + "2" << QStringList{};
        QTest::newRow("the last line for a port counts")
            << "COM1 = /dev/ttyUSB0\nCOM1 = /dev/ttyUSB1\n"
            << "/dev/ttyUSB1" + at + "2"
            << "" << QStringList{};
        QTest::newRow("a blank in the device's name stays")
            << "COM1 = /dev/serial/by-id/my adapter\n"
            << "/dev/serial/by-id/my adapter" + at + "1"
            << "" << QStringList{};
        // A # starts a comment only where a line begins; here all the text after the = is the
        // device.
        QTest::newRow("# after the start of a line is part of the device")
            << "COM1 = /dev/ttyUSB0 # mine\n"
            << "/dev/ttyUSB0 # mine" + at + "1"
            << "" << QStringList{};

        QTest::newRow("no =") << "COM1 /dev/ttyUSB0\nCOM2 = /dev/ttyUSB1\n"
                              << ""
                              << "/dev/ttyUSB1" + at + "2"
                              << QStringList{kSystem +
                                             ":1: expected 'COM1 = DEVICE' or 'COM2 = DEVICE'; the "
                                             "line is ignored."};
        QTest::newRow("no device")
            << "\nCOM2 =\n"
            << ""
            << "" << QStringList{kSystem + ":2: no device after '='; the line is ignored."};
        // COM3 has the form of a port's name, so its warning differs from the one for port1, which
        // has not.
        QTest::newRow("a third port")
            << "COM3 = /dev/ttyUSB2\n"
            << ""
            << ""
            << QStringList{kSystem + ":1: only COM1 and COM2 can be named, not 'COM3'; the line "
                                     "is ignored."};
        QTest::newRow("no port's name")
            << "port1 = /dev/ttyUSB0\n= /dev/ttyUSB1\nCOM1 = /dev/ttyUSB2\n"
            << "/dev/ttyUSB2" + at + "3"
            << ""
            << QStringList{
                   kSystem + ":1: 'port1' is no port: COM1 or COM2 is named here; the line is "
                             "ignored.",
                   kSystem + ":2: '' is no port: COM1 or COM2 is named here; the line is ignored."};
        QTest::newRow("a wrong line does not undo a right one")
            << "COM1 = /dev/ttyUSB0\nCOM1\n"
            << "/dev/ttyUSB0" + at + "1"
            << ""
            << QStringList{kSystem + ":2: expected 'COM1 = DEVICE' or 'COM2 = DEVICE'; the "
                                     "line is ignored."};
    }
    void parses()
    {
        QFETCH(QString, text);
        QFETCH(QString, com1);
        QFETCH(QString, com2);
        QFETCH(QStringList, warnings);
        const PortsFile file = PortsFile::parse(text, kSystem);
        QCOMPARE(said(file.ports.choiceFor(1)), com1);
        QCOMPARE(said(file.ports.choiceFor(2)), com2);
        QCOMPARE(file.warnings, warnings);
    }

    // The system's file, then the user's: the user's choice of a port wins,
    // the system's stands for a port the user does not name.
    void theLaterFileWinsPerPort()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString system = folder.filePath("system.conf"), user = folder.filePath("user.conf");
        QVERIFY(write(system, "COM1 = /dev/ttyS4\nCOM2 = /dev/ttyS5\n"));
        QVERIFY(write(user, "# mine\nCOM2 = /dev/ttyUSB0\nCOM9 = x\n"));
        const PortsFile both = PortsFile::readAll({system, user});
        // COM 1 is not named by the user, so it keeps the system's device along with that file's
        // path and line.
        QCOMPARE(said(both.ports.choiceFor(1)), "/dev/ttyS4 @ " + system + ":1");
        QCOMPARE(said(both.ports.choiceFor(2)), "/dev/ttyUSB0 @ " + user + ":2");
        QCOMPARE(both.warnings,
                 QStringList{user + ":3: only COM1 and COM2 can be named, not 'COM9'; the line "
                                    "is ignored."});
    }

    // A file that is not there says nothing; one that cannot be read is one
    // warning, and the files after it still count.
    void unreadFilesAreWarnings_data()
    {
        // What to put in the first file's place: nothing, a folder or a pipe.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warning"); // after the path
        QTest::newRow("missing") << "missing"
                                 << "";
        QTest::newRow("a folder") << "folder"
                                  << ": cannot be read (not a regular file); the file "
                                     "is ignored.";
#ifdef Q_OS_UNIX
        // Opening a FIFO for reading normally waits for a writer, and none comes here, so it has
        // to be refused by its type.
        QTest::newRow("a pipe, which would never end")
            << "pipe"
            << ": cannot be read (not a regular file); the file is ignored.";
#endif
    }
    void unreadFilesAreWarnings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, warning);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("ports.conf"), user = folder.filePath("user.conf");
        // For "missing" neither branch applies, and nothing exists at the path.
        if (kind == "folder")
            QVERIFY(QDir(folder.path()).mkdir("ports.conf"));
#ifdef Q_OS_UNIX
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        // This file is read after the one in question, so finding its choice shows that the
        // reading went on.
        QVERIFY(write(user, "COM1 = /dev/ttyUSB0\n"));
        const PortsFile file = PortsFile::readAll({path, user});
        // An empty column means no warning at all, not a warning without text.
        QCOMPARE(file.warnings, warning.isEmpty() ? QStringList() : QStringList{path + warning});
        QCOMPARE(said(file.ports.choiceFor(1)), "/dev/ttyUSB0 @ " + user + ":1");
        QCOMPARE(said(file.ports.choiceFor(2)), "");
    }
};

QTEST_GUILESS_MAIN(TestPortsFile)
#include "tst_portsfile.moc"
