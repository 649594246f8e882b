/*
 * Checks how ports files turn into devices for COM1 and COM2 and into warnings. The parsing rows
 * hand text straight to PortsFile::parse; the later tests write files into a temporary folder and
 * go through read or readAll. said() folds a choice into one string of device, file and line, so
 * one comparison also proves where the choice came from. Warnings read in this process are
 * compared as whole lists, so an extra, missing or reordered one fails. When the tests run as
 * root, a forked child does the one read that root's rights would spoil.
 */
#include "PortsFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The path that the parsing rows expect in origins and warnings; the text itself comes from the
// row.
const QString kSystem = QStringLiteral("/etc/sorvane/ports.conf");

bool write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A short write counts as failure too. The file closes as the function returns, so the bytes
    // are out before a test reads them back.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// "device @ line", or empty: what a file says of one port.
QString said(const std::optional<PortChoice>& choice)
{
    if (!choice)
        return {};
    // The fixed text can match no expected "device @ file:line", so a choice of another origin
    // fails the comparison.
    if (choice->origin != PortChoice::Origin::File)
        return QStringLiteral("not from a file");
    return QStringLiteral("%1 @ %2:%3").arg(choice->device, choice->file).arg(choice->line);
}

#ifdef Q_OS_UNIX
// The first warning about the file when the user nobody reads it.
QString readAsNobody(const QString& path)
{
    int result[2];
    if (::pipe(result) != 0)
        return QStringLiteral("no pipe");
    // The child must be a process of its own: a change of user cannot be taken back, and the rest
    // of the tests still need root.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        // The group goes first, since after setuid the process no longer has the right to change
        // it. _exit skips the exit handlers and the buffered output copied from the parent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        // value(0) gives an empty string when there is no warning, so a read that succeeds sends
        // nothing.
        const QByteArray said = PortsFile::read(path).warnings.value(0).toUtf8();
        ::_exit(::write(result[1], said.constData(), size_t(said.size())) == said.size() ? 0 : 1);
    }
    ::close(result[1]);
    // The loop ends when the last write end is closed, which is why the parent closes its own copy
    // first; otherwise read would wait for ever.
    QByteArray said;
    char buffer[4096];
    for (ssize_t length; (length = ::read(result[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, length);
    ::close(result[0]);
    // Waiting only clears the ended child away. A child that could not change user shows up as an
    // empty result, which differs from the warning the caller expects.
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(said);
}
#endif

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
        QTest::newRow("any case, a blank inside, blanks and tabs around")
            << "  com 2 \t=\t /dev/ttyACM0  \n"
            << ""
            << "/dev/ttyACM0" + at + "1" << QStringList{};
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
        // The blank first line is there so that the warning must say 2, not 1.
        QTest::newRow("no device")
            << "\nCOM2 =\n"
            << ""
            << "" << QStringList{kSystem + ":2: no device after '='; the line is ignored."};
        // A COM name with another number gets a message of its own, apart from names that are no
        // port at all, as in the next row.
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
        // "/dev/" and 5000 letters make 5005 bytes. The last part alone is over 255 too, so the
        // row also fixes which limit is reported: the one for the whole name.
        QTest::newRow("a device's name longer than the system allows")
            << "COM1 = /dev/" + QString(5000, 'x') + "\nCOM2 = /dev/ttyUSB1\n"
            << ""
            << "/dev/ttyUSB1" + at + "2"
            << QStringList{kSystem + ":1: the device's name is 5005 bytes long, longer than the "
                                     "system allows (4095); the line is ignored."};
        // The whole name is 18 + 300 = 318 bytes, well under 4095, so only the limit on a part can
        // refuse it.
        QTest::newRow("a part of a device's name longer than the system allows")
            << "COM1 = /dev/serial/by-id/" + QString(300, 'x') + "\n"
            << ""
            << ""
            << QStringList{kSystem + ":1: a part of the device's name is 300 bytes long, longer "
                                     "than the system allows (255); the line is ignored."};
        // A part of exactly 255 bytes is still taken: the limit itself is allowed.
        QTest::newRow("the longest name and part the system allows")
            << "COM1 = /" + QString(255, 'x') + "\n"
            << "/" + QString(255, 'x') + at + "1"
            << "" << QStringList{};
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
        // COM9 on the third line shows that a warning carries its own file's path and a line
        // number counted from that file's start.
        QVERIFY(write(user, "# mine\nCOM2 = /dev/ttyUSB0\nCOM9 = x\n"));
        const PortsFile both = PortsFile::readAll({system, user});
        QCOMPARE(said(both.ports.choiceFor(1)), "/dev/ttyS4 @ " + system + ":1");
        QCOMPARE(said(both.ports.choiceFor(2)), "/dev/ttyUSB0 @ " + user + ":2");
        QCOMPARE(both.warnings,
                 QStringList{user + ":3: only COM1 and COM2 can be named, not 'COM9'; the line "
                                    "is ignored."});
    }

    // A file is read whole, whatever comes where; one larger than any ports
    // file is refused in one line, never cut where it happens to be cut.
    void readsWholeOrNotAtAll_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("com1"); // the device, or empty
        QTest::addColumn<bool>("refused");
        const QByteArray comment = "# " + QByteArray(97, '-') + "\n"; // 100 bytes
        const QByteArray adapter = "COM1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-adapter\n";
        // 720 comments of 100 bytes put 72,000 bytes before the line, so a reader that stopped at
        // 65,536 would never see it.
        QTest::newRow("a line after 72 KiB of comments")
            << comment.repeated(720) + adapter
            << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-adapter" << false;
        // The line starts at offset 65,517, so 19 of its bytes lie before 65,536. A cut there
        // would leave "COM1 = /dev/serial/", which looks like a valid line but names the wrong
        // device.
        QTest::newRow("a line across the 65536th byte")
            << QByteArray(65536 - 20, '#') + "\n" + adapter
            << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-adapter" << false;
        QTest::newRow("a file of 1 MiB")
            << adapter + comment.repeated(10000).left(1024 * 1024 - adapter.size())
            << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-adapter" << false;
        // The comments alone are 1,048,600 bytes, 24 more than 1 MiB. The good line at the start
        // must not count either: the file is refused whole.
        QTest::newRow("a file over 1 MiB, its line at the start")
            << adapter + comment.repeated(10486) << "" << true;
    }
    void readsWholeOrNotAtAll()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, com1);
        QFETCH(bool, refused);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("ports.conf");
        QVERIFY(write(path, text));
        const PortsFile file = PortsFile::read(path);
        const auto choice = file.ports.choiceFor(1);
        // An absent choice is compared as an empty name, which is what the refused row expects.
        QCOMPARE(choice ? choice->device : QString(), com1);
        QCOMPARE(file.warnings,
                 refused ? QStringList{path + ": larger than 1024 KiB, which no ports file is; the "
                                              "file is ignored."}
                         : QStringList{});
    }

    // A file that is not there says nothing; one that cannot be read is one
    // warning, and the files after it still count.
    void unreadFilesAreWarnings_data()
    {
        QTest::addColumn<QString>("kind");
        // The path is known only once the temporary folder exists, so the test puts it in front;
        // an empty text here means no warning at all.
        QTest::addColumn<QString>("warning"); // after the path
        QTest::newRow("missing") << "missing"
                                 << "";
        QTest::newRow("a folder") << "folder"
                                  << ": cannot be read (not a regular file); the file "
                                     "is ignored.";
#ifdef Q_OS_UNIX
        // Opening a pipe for reading normally waits for a writer, and none ever comes here, so it
        // has to be refused for its kind.
        QTest::newRow("a pipe, which would never end")
            << "pipe"
            << ": cannot be read (not a regular file); the file is ignored.";
        // Unlike a missing file, the link itself is there, so this is worth a warning.
        QTest::newRow("a link that leads nowhere")
            << "dangling"
            << ": cannot be read (a link to gone.conf, which does not exist); the file is "
               "ignored.";
        QTest::newRow("a loop of links")
            << "loop"
            << ": cannot be read (its links lead round in a loop); the file is ignored.";
        QTest::newRow("in a folder that may not be searched")
            << "unsearchable"
            << ": cannot be read (a folder on its path may not be searched); the file is "
               "ignored.";
#endif
    }
    void unreadFilesAreWarnings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, warning);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("ports.conf"), user = folder.filePath("user.conf");
        if (kind == "folder")
            QVERIFY(QDir(folder.path()).mkdir("ports.conf"));
        QString read = path; // the file that is read
#ifdef Q_OS_UNIX
        // A folder made unsearchable is searchable again at the end, so that
        // the test's folder goes.
        QByteArray locked;
        // Runs on an early return from a failed check as well, and before the folder's destructor,
        // since it is declared later. It holds locked by reference because the name is filled in
        // further down; for the other kinds it stays empty and nothing is changed.
        const auto unlock = qScopeGuard([&locked] {
            if (!locked.isEmpty())
                ::chmod(locked.constData(), 0700);
        });
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The target is relative and stored as given, so the warning names plain gone.conf.
        if (kind == "dangling")
            QVERIFY(QFile::link("gone.conf", path));
        // other.conf leads to ports.conf and ports.conf back to other.conf, so following either
        // never reaches a file.
        if (kind == "loop") {
            QVERIFY(QFile::link("ports.conf", folder.filePath("other.conf")));
            QVERIFY(QFile::link("other.conf", path));
        }
        if (kind == "unsearchable") {
            QVERIFY(QDir(folder.path()).mkdir("locked"));
            read = folder.filePath("locked/ports.conf");
            // Written before the folder is locked, as an ordinary user could not create it
            // afterwards.
            QVERIFY(write(read, "COM2 = /dev/ttyUSB1\n"));
            locked = QFile::encodeName(folder.filePath("locked"));
            // 0600 lacks the search bit, without which nothing inside the folder can be opened,
            // even by its owner.
            QCOMPARE(::chmod(locked.constData(), 0600), 0);
            if (::geteuid() == 0) {
                // Root may search every folder: the user nobody reads it.
                QCOMPARE(readAsNobody(read), read + warning);
                // The rest would read the file as root, who gets past the lock, so no warning
                // would come.
                return;
            }
        }
#endif
        // Read after the troubled file: its COM1 proves that readAll went on.
        QVERIFY(write(user, "COM1 = /dev/ttyUSB0\n"));
        const PortsFile file = PortsFile::readAll({read, user});
        QCOMPARE(file.warnings, warning.isEmpty() ? QStringList() : QStringList{read + warning});
        QCOMPARE(said(file.ports.choiceFor(1)), "/dev/ttyUSB0 @ " + user + ":1");
        // The locked file names COM2, so a device here would mean that it had been read after all.
        QCOMPARE(said(file.ports.choiceFor(2)), "");
    }
};

QTEST_GUILESS_MAIN(TestPortsFile)
#include "tst_portsfile.moc"
