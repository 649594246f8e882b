/*
 * Checks how the holder of a serial device is found: from a lock file's text, from the names such
 * files can have, from what stands in a lock folder, and from a table of file locks. Three tests
 * hand plain values to one function and compare what it returns. The folder test plants real
 * entries in a temporary folder and looks again after checkLockFiles(), which removes a lock file
 * that no longer counts. Each _data slot supplies the rows for the slot of the same name.
 */
#include "PortLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Makes the enum known to QMetaType, which addColumn() and QFETCH need to carry it through a data
// row.
Q_DECLARE_METATYPE(LockFinding::State)

namespace {

// The PID of a process that has ended.
qint64 endedProcess()
{
    QProcess process;
    process.start("/bin/true");
    process.waitForFinished(10000);
    // A PID of 0 counts as no owner when a lock file is parsed, so it must not end up in one.
    return process.processId() ? process.processId() : 999999;
}

QByteArray hdb(qint64 pid)
{
    // Ten columns, right-aligned, then a line end: 4242 becomes six blanks, the four digits and a
    // newline.
    return QByteArray::number(pid).rightJustified(10) + '\n';
}

} // namespace

class TestPortLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryLockFileFormat_data()
    {
        QTest::addColumn<QByteArray>("content");
        // 0 means that the parser must find no owner.
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QString>("program");

        QTest::newRow("HDB, as minicom and lockdev write it")
            << QByteArray("      4242\n") << qint64(4242) << "";
        QTest::newRow("Qt's own: PID, program, host")
            << QByteArray("4242\nsorvane\nbanco\n") << qint64(4242) << "sorvane";
        // Only the first two lines count: the 12345 on the last line must not be taken for the
        // PID.
        QTest::newRow("Qt's own with the machine's id after the host")
            << QByteArray("17\nminicom\nbanco\n8f3a\n12345\n") << qint64(17) << "minicom";
        // The explicit length keeps the two zero bytes, at which a C string would end. The lowest
        // byte comes first, so 0x92 0x10 reads as 0x1092, which is 4242.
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
        // The path below /dev with its slash made an underscore gives pts_3, and its last part
        // alone gives 3. For ttyUSB0 both forms are the same, and the name is listed once.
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
        // The lists must agree in order as well, with the name made from the device's own path
        // first.
        QCOMPARE(lockFileNames(device, target), names);
    }

    // The lock folder is writable by every user: what stands in a lock
    // file's place is read only if it is a regular file, never blocks us,
    // and goes only when it names a process that has ended, or us.
    void lockFolderIsReadWithoutTrust_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<LockFinding::State>("state");
        // The S_IF type bits of an entry that is no regular file; 0 in the other rows.
        QTest::addColumn<int>("fileType");
        // Whether the entry must still be there after the check.
        QTest::addColumn<bool>("stays");
        using State = LockFinding::State;
        QTest::newRow("a FIFO") << "fifo" << QByteArray() << State::NotAFile << int(S_IFIFO)
                                << true;
        QTest::newRow("a folder") << "folder" << QByteArray() << State::NotAFile << int(S_IFDIR)
                                  << true;
        // The file behind the link names a live process and would count as Held if it were read,
        // so NotAFile shows that the link is not followed.
        QTest::newRow("a link to a live program's lock file")
            << "link" << hdb(::getppid()) << State::NotAFile << int(S_IFLNK) << true;
        QTest::newRow("a device") << "device" << QByteArray() << State::NotAFile << int(S_IFCHR)
                                  << true;
        // An empty file names no owner but still counts as held, because its writer may have
        // created it and not yet filled it.
        QTest::newRow("a file being written, still empty")
            << "file" << QByteArray() << State::Held << 0 << true;
        // The parent serves as a live process that is not this one.
        QTest::newRow("a live program's") << "file" << hdb(::getppid()) << State::Held << 0 << true;
        QTest::newRow("an ended program's")
            << "file" << hdb(endedProcess()) << State::Free << 0 << false;
        QTest::newRow("our own, left by an earlier open")
            << "file" << hdb(QCoreApplication::applicationPid()) << State::Free << 0 << false;
    }
    void lockFolderIsReadWithoutTrust()
    {
        QFETCH(QString, planted);
        QFETCH(QByteArray, content);
        QFETCH(LockFinding::State, state);
        QFETCH(int, fileType);
        QFETCH(bool, stays);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString lock = folder.filePath("LCK..ttyUSB7");
        const QByteArray path = QFile::encodeName(lock);
        if (planted == "fifo")
            QCOMPARE(::mkfifo(path.constData(), 0644), 0);
        else if (planted == "folder")
            QVERIFY(QDir().mkdir(lock));
        else if (planted == "device" && ::geteuid() != 0)
            QSKIP("only root may make a device node");
        else if (planted == "device")
            QCOMPARE(::mknod(path.constData(), S_IFCHR | 0644, ::makedev(1, 3)), 0);
        // For a link, the content goes into a second file beside the lock. The QFile closes at the
        // end of this block, so the content is on its way to the reader before the check begins.
        if (planted == "file" || planted == "link") {
            QFile file(planted == "link" ? folder.filePath("elsewhere") : lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        if (planted == "link")
            QVERIFY(QFile::link(folder.filePath("elsewhere"), lock));

        const LockFinding found = checkLockFiles("/dev/ttyUSB7", {folder.path()});
        QCOMPARE(found.state, state);
        // A result other than Free must name the entry that caused it.
        if (state != LockFinding::State::Free)
            QCOMPARE(found.file, lock);
        QCOMPARE(found.fileType, fileType);
        // lstat() looks at the entry itself, so a planted link counts as present whatever it leads
        // to.
        struct stat entry {};
        QCOMPARE(::lstat(path.constData(), &entry) == 0, stays);
    }

    void findsTheFlockHolder_data()
    {
        QTest::addColumn<QByteArray>("locks");
        QTest::addColumn<qint64>("holder");

        // Locks on other files, to be passed over. The sixth field is the device's major and minor
        // number in hexadecimal, then the inode.
        const QByteArray others = "1: POSIX  ADVISORY  WRITE 900 00:1a:77 0 EOF\n"
                                  "2: FLOCK  ADVISORY  WRITE 901 fd:01:5 0 EOF\n";
        QTest::newRow("held") << others + "3: FLOCK  ADVISORY  WRITE 4242 00:1b:5 0 EOF\n"
                              << qint64(4242);
        // The arrow marks a process that is still waiting for the lock, so its PID must not be
        // reported.
        QTest::newRow("a waiter is no holder")
            << others + "3: -> FLOCK  ADVISORY  WRITE 4243 00:1b:5 0 EOF\n"
            << qint64(0);
        // Device and inode match here, but the kind of lock does not: only a FLOCK entry counts.
        QTest::newRow("another file, a POSIX lock on this one")
            << others + "3: POSIX  ADVISORY  WRITE 4244 00:1b:5 0 EOF\n"
            << qint64(0);
        QTest::newRow("nothing") << QByteArray() << qint64(0);
    }
    void findsTheFlockHolder()
    {
        QFETCH(QByteArray, locks);
        QFETCH(qint64, holder);
        // Major 0, minor 0x1b and inode 5 appear in the table as 00:1b:5. An empty result is
        // compared as 0.
        QCOMPARE(flockHolder(locks, 0, 0x1b, 5).value_or(0), holder);
    }
};

QTEST_GUILESS_MAIN(TestPortLock)
#include "tst_portlock.moc"
