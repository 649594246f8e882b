#include "AsNobody.h"
#include "CpuTime.h"
#include "DeviceNames.h"
#include "FailureText.h"
#include "FormOnLine.h"
#include "HelperMode.h"
#include "PortLock.h"
#include "PtyPair.h"
#include "StderrCapture.h"
#include "SuitePorts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <pty.h>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The helper modes of this program: another program on the line.
constexpr char kHolderVariable[] = "SORVANE_TEST_HOLDER";
constexpr char kDescriptorVariable[] = "SORVANE_TEST_DESCRIPTOR";
constexpr char kLockFolderVariable[] = "SORVANE_TEST_LOCK_FOLDER";

bool sameSettings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

// A terminal program at 9600 bit/s on the line, that watches its own
// settings and exclusive flag while we are refused, and at the end says
// whether they ever changed and what it has received meanwhile.
int watchOwnLine()
{
    const int fd = ::open(qgetenv("SORVANE_COM1").constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    if (fd < 0 || ::tcgetattr(fd, &settings) != 0) {
        std::cout << "failed" << std::endl;
        return 1;
    }
    ::cfmakeraw(&settings);
    ::cfsetspeed(&settings, B9600);
    ::tcsetattr(fd, TCSANOW, &settings);
    ::tcgetattr(fd, &settings);
    std::atomic<bool> done = false;
    std::atomic<int> changes = 0;
    std::thread watcher([&] {
        while (!done) {
            termios now{};
            int exclusive = 0;
            ::tcgetattr(fd, &now);
            ::ioctl(fd, TIOCGEXCL, &exclusive);
            if (!sameSettings(now, settings) || exclusive)
                ++changes;
        }
    });
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    done = true;
    watcher.join();
    char unread[256];
    const ssize_t length = ::read(fd, unread, sizeof unread);
    std::cout << "changes " << changes << "\nunread "
              << std::string(unread, size_t(qMax<ssize_t>(length, 0))) << std::endl;
    return 0;
}

// A program that makes a virtual line with openpty() and keeps both its
// ends, as socat does: says "held" and the device, then writes on the far end
// each line it is given.
int makeOwnLine()
{
    int master = -1, device = -1;
    char name[256] = {};
    if (::openpty(&master, &device, name, nullptr, nullptr) != 0) {
        std::cout << "failed" << std::endl;
        return 1;
    }
    termios settings{};
    ::tcgetattr(device, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(device, TCSANOW, &settings);
    std::cout << "held " << name << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        if (::write(master, line.data(), line.size()) < 0)
            return 1;
    return 0;
}

// Our program with every descriptor it may have in use: says why COM 1 did
// not open.
int openWithoutFreeDescriptors()
{
    SerialComponent comm;
    QString why = "opened";
    QObject::connect(&comm, &SerialComponent::failed, &comm,
                     [&why](const PortFailure& failure) { why = failureText(failure); });
    // Once with descriptors to spare, so that a sanitizer's first look at
    // these calls needs none.
    comm.setPortConfiguration({.com1 = PortChoice{"/nonexistent/sorvane-com1"}});
    comm.setPortOpen(true);
    comm.setPortConfiguration(suitePorts());
    // And once on the line itself: the sanitizer checks each call of the
    // open's path the first time it meets it, through a pipe that needs two
    // descriptors.
    comm.setPortOpen(true);
    (void)QTest::qWaitFor([&comm] { return !comm.isOpening(); }, 10000);
    comm.setPortOpen(false);
    // The open is answered while every descriptor is taken: the line is
    // opened only after the look at its other holders. That look, on a
    // thread of its own, may close one of its own after they were all taken
    // and leave it free: then the open had one to spare, which is not the
    // case tried here, and it is tried again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        why = "opened";
        std::vector<int> taken;
        for (int fd; (fd = ::dup(STDERR_FILENO)) >= 0;)
            taken.push_back(fd);
        comm.setPortOpen(true);
        (void)QTest::qWaitFor([&comm] { return !comm.isOpening(); }, 10000);
        // A descriptor free now came free during the open.
        const int spare = ::dup(STDERR_FILENO);
        const bool oneCameFree = spare >= 0;
        if (oneCameFree)
            ::close(spare);
        for (const int fd : taken)
            ::close(fd);
        if (why != "opened" && !oneCameFree)
            break;
        why = "opened";
        comm.setPortOpen(false);
    }
    std::cout << why.toStdString() << std::endl;
    return 0;
}

// A second copy of our program, started on the line: says why it was
// refused, with its lock folder the test's own.
int openAsSecondCopy()
{
    SerialComponent comm;
    QString why = "opened";
    QObject::connect(&comm, &SerialComponent::failed, &comm,
                     [&why](const PortFailure& failure) { why = failureText(failure); });
    LinePlaces places;
    places.lockFolders = {qEnvironmentVariable(kLockFolderVariable)};
    comm.setLinePlaces(places);
    comm.setPortConfiguration(suitePorts());
    comm.setPortOpen(true);
    (void)QTest::qWaitFor([&comm] { return !comm.isOpening(); }, 10000);
    std::cout << why.toStdString() << std::endl;
    return 0;
}

// Another program: holds the device as its mode says, says "held", and lets
// go when its standard input closes.
int hold(const QByteArray& mode)
{
    if (mode == "watch")
        return watchOwnLine();
    if (mode == "openpty")
        return makeOwnLine();
    if (mode == "few-files")
        return openWithoutFreeDescriptors();
    if (mode == "second-copy")
        return openAsSecondCopy();

    if (mode.startsWith("try-flock")) {
        const int fd = qEnvironmentVariableIntValue(kDescriptorVariable);
        const int how = mode == "try-flock-shared" ? LOCK_SH : LOCK_EX;
        std::cout << (::flock(fd, how | LOCK_NB) == 0 ? "taken" : "refused") << std::endl;
        return 0;
    }
    // A program whose name would clear the screen and colour the terminal.
    if (mode == "open-named")
        ::prctl(PR_SET_NAME, "\x1B[2J\x1B[31mred", 0, 0, 0);
    int fd = -1;
    if (mode != "alive") {
        fd = ::open(qgetenv("SORVANE_COM1").constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        bool held = fd >= 0;
        if (mode == "flock")
            held = held && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        else if (mode == "flock-shared")
            held = held && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
        else if (mode == "exclusive")
            held = held && ::ioctl(fd, TIOCEXCL) == 0;
        // "open": the device open, and nothing else, as a terminal program
        // that takes no lock has it.
        if (!held) {
            std::cout << "failed" << std::endl;
            return 1;
        }
    }
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    // A serial device's exclusive flag ends with its last close; a
    // pseudo-terminal's lasts while its far end is open.
    if (mode == "exclusive")
        ::ioctl(fd, TIOCNXCL);
    return 0;
}

// The system's lock folder, where serial programs leave their lock files.
QString writableLockFolder()
{
    for (const char* folder : {"/run/lock", "/var/lock"}) {
        const QFileInfo info(QString::fromLatin1(folder));
        if (info.isDir() && info.isWritable())
            return info.canonicalFilePath();
    }
    return {};
}

// A lock file for the device, under the name Qt Serial Port gives it, that
// goes when the test ends.
struct LockFile {
    QString path;
    LockFile(const QString& folder, const QString& device, const QByteArray& content)
        : path(folder + "/" + lockFileName(device))
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
    ~LockFile() { QFile::remove(path); }
};

// The PID of a process that has ended.
qint64 endedProcess()
{
    QProcess process;
    process.start("/bin/true");
    process.waitForFinished(10000);
    return process.processId() ? process.processId() : 999999;
}

} // namespace

class TestBusyLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Run again as another user, the row uses the line its parent made.
        QVERIFY(m_line.start(isChild() ? FormOnLine::Lines::Inherited : FormOnLine::Lines::Own));
        m_device = m_line.device1();
    }
    void cleanup() { m_line.stop(); }

    void heldLineStaysClosedAndSaysWho_data()
    {
        QTest::addColumn<QString>("holding");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("byLink");    // COM 1 names the device by a link
        QTest::addColumn<QString>("lockBy"); // the name the lock file is made for
        QTest::newRow("flock() of another program") << "flock"
                                                    << "test_busyline"
                                                    << "che la tiene bloccata" << false << "";
        QTest::newRow("shared flock() of another program")
            << "flock-shared"
            << "test_busyline"
            << "che la tiene bloccata" << false << "";
        QTest::newRow("exclusive open of another program") << "exclusive"
                                                           << "test_busyline"
                                                           << "aperta" << false << "";
        QTest::newRow("open in another program without any lock, as a terminal program")
            << "open"
            << "test_busyline"
            << "già aperta da test_busyline (PID %1), senza un file di blocco" << false << "";
        QTest::newRow("HDB lock file of a live program") << "hdb"
                                                         << "test_busyline"
                                                         << "file di blocco" << false << "device";
        QTest::newRow("Qt lock file of a live program") << "qt"
                                                        << "minicom"
                                                        << "file di blocco" << false << "device";
        QTest::newRow("COM 1 a link, the lock file under the device's name")
            << "hdb"
            << "test_busyline"
            << "file di blocco" << true << "device";
        QTest::newRow("COM 1 a link, the lock file under the link's name")
            << "hdb"
            << "test_busyline"
            << "file di blocco" << true << "link";
    }
    void heldLineStaysClosedAndSaysWho()
    {
        QFETCH(QString, holding);
        QFETCH(QString, program);
        QFETCH(QString, says);
        QFETCH(bool, byLink);
        QFETCH(QString, lockBy);
        const bool byLockFile = holding == "hdb" || holding == "qt";
        const QString folder = writableLockFolder();
        if (byLockFile && folder.isEmpty())
            QSKIP("the lock folder (/run/lock) is not writable for this user: no lock file "
                  "can be made there, and the program cannot lock the line either");
        QTemporaryDir links;
        const QString link = links.filePath("com1");
        if (byLink) {
            QVERIFY(QFile::link(m_device, link));
            m_line.ui().pointPortAt(1, link);
        }
        const QString named = byLink ? link : m_device; // what COM 1 stands for

        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, byLockFile ? "alive" : holding);
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), "held");
        const QString pid = QString::number(holder.processId());
        std::unique_ptr<LockFile> lock;
        const QString lockedName = lockBy == "link" ? link : m_device;
        if (holding == "hdb")
            lock = std::make_unique<LockFile>(folder, lockedName,
                                              pid.rightJustified(10).toLatin1() + '\n');
        else if (holding == "qt")
            lock = std::make_unique<LockFile>(
                folder, lockedName,
                (pid + "\nminicom\n" + QSysInfo::machineHostName() + "\n").toUtf8());

        FormAccess ui{*m_line.form};
        const QString why = clickReceive();
        QVERIFY(!ui.get<SerialComponent>("MSComm1")->portOpen());
        QVERIFY(!ui.lamp("Shape1")->isLit());
        QVERIFY2(why.startsWith("Impossibile aprire " + named + ": "), qPrintable(why));
        QVERIFY2(why.contains(program + " (PID " + pid + ")"), qPrintable(why));
        QVERIFY2(why.contains(QString(says).replace("%1", pid)), qPrintable(why));
        if (lock)
            QVERIFY2(why.contains(lock->path), qPrintable(why));
        if (lock)
            QVERIFY2(QFile::exists(lock->path), "a live program's lock file was removed");

        QVERIFY2(waitsWithoutSpinning(), "the program spins after a refused open");

        holder.closeWriteChannel(); // the holder lets go
        QVERIFY(holder.waitForFinished(5000));
        lock.reset();
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY(ui.lamp("Shape1")->isLit());
        QVERIFY(m_line.com1->send("Q"));
        QTRY_VERIFY(ui.text9()->text().startsWith("Q"));
    }

    // Reception only reads: a line the user may read but not write opens,
    // and receives.
    void lineThatMayOnlyBeReadOpens()
    {
        if (isChild() || ::geteuid() != 0) {
            if (!isChild())
                QCOMPARE(::chmod(qPrintable(m_device), 0400), 0);
            FormAccess ui{*m_line.form};
            ui.receive();
            const QString why = ui.lamp("Shape1")->toolTip();
            qInfo("tool tip: %s", qPrintable(why));
            QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(), qPrintable(why));
            QVERIFY(ui.lamp("Shape1")->isLit());
            if (!isChild()) {
                QVERIFY(m_line.com1->send("Q"));
                QTRY_VERIFY(ui.text9()->text().startsWith("Q"));
            }
            return;
        }
        // The user nobody owns the line and may read it, and no one may
        // write it.
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        QCOMPARE(::chmod(qPrintable(m_device), 0400), 0);
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()));
    }

    void lockOfEndedProgramIsRemoved()
    {
        const QString folder = writableLockFolder();
        if (folder.isEmpty())
            QSKIP("the lock folder (/run/lock) is not writable for this user");
        LockFile lock(folder, m_device,
                      QByteArray::number(endedProcess()).rightJustified(10) + '\n');
        QVERIFY(QFile::exists(lock.path));

        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY(ui.lamp("Shape1")->isLit());
        ui.click(ui.button("Command1"));
        QVERIFY(!QFile::exists(lock.path)); // nor did ours stay behind
    }

    // A program that checks the device's own lock file (LCK..ttyUSB0) finds
    // ours, whatever link COM 1 names the device by.
    void ourLockFileCarriesTheDevicesName()
    {
        const QString folder = writableLockFolder();
        if (folder.isEmpty())
            QSKIP("the lock folder (/run/lock) is not writable for this user");
        QTemporaryDir links;
        const QString link = links.filePath("usb-FTDI_FT232R-if00-port0");
        QVERIFY(QFile::link(m_device, link));
        m_line.ui().pointPortAt(1, link);
        // Made by Qt Serial Port: our name for it must be Qt's.
        const QString byDevice = folder + "/" + lockFileName(m_device);

        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY2(QFile::exists(byDevice), qPrintable(byDevice));
        QVERIFY(!QFile::exists(folder + "/" + lockFileName(link)));
        ui.click(ui.button("Command1"));
        QVERIFY(!QFile::exists(byDevice));
    }

    void lockOfAnotherUsersEndedProgramIsNamed()
    {
        if (isChild()) {
            const QString why = clickReceive();
            FormAccess ui{*m_line.form};
            QVERIFY(!ui.get<SerialComponent>("MSComm1")->portOpen());
            QVERIFY(!ui.lamp("Shape1")->isLit());
            QVERIFY2(why.contains(qEnvironmentVariable("SORVANE_TEST_LOCK_FILE")), qPrintable(why));
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs another user's lock file in the lock folder, which only root can make");
        const QString folder = writableLockFolder();
        QVERIFY(!folder.isEmpty());
        LockFile lock(folder, m_device,
                      QByteArray::number(endedProcess()).rightJustified(10) + '\n');
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()),
                          {{"SORVANE_TEST_LOCK_FILE", lock.path}});
        QVERIFY2(QFile::exists(lock.path), "another user's file went");
    }

    // A live process of another user: kill() may not signal it (EPERM), yet
    // it is alive, and its lock holds.
    void lockOfAnotherUsersLiveProgramHolds()
    {
        if (isChild()) {
            const QString why = clickReceive();
            FormAccess ui{*m_line.form};
            QVERIFY(!ui.get<SerialComponent>("MSComm1")->portOpen());
            QVERIFY2(why.contains("la linea è occupata da test_busyline (PID " +
                                  qEnvironmentVariable("SORVANE_TEST_HOLDER_PID") +
                                  "), secondo il file di blocco " +
                                  qEnvironmentVariable("SORVANE_TEST_LOCK_FILE")),
                     qPrintable(why));
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs a live process of another user, which only root can start");
        const QString folder = writableLockFolder();
        QVERIFY(!folder.isEmpty());
        QProcess holder;
        startHolder(holder, "alive");
        const QString pid = QString::number(holder.processId());
        LockFile lock(folder, m_device, pid.rightJustified(10).toLatin1() + '\n');
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        verifyRowAsNobody(
            QString::fromLatin1(QTest::currentTestFunction()),
            {{"SORVANE_TEST_LOCK_FILE", lock.path}, {"SORVANE_TEST_HOLDER_PID", pid}});
        QVERIFY2(QFile::exists(lock.path), "a live program's lock file was removed");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(5000));
    }

    // Another user's exclusive open keeps an ordinary user out (EBUSY); whose
    // it is, they may not see.
    void exclusiveOpenOfAnotherUserSaysWhatIsKnown()
    {
        if (isChild()) {
            const QString why = clickReceive();
            QVERIFY(!m_line.form->findChild<SerialComponent*>("MSComm1")->portOpen());
            QCOMPARE(why, "Impossibile aprire " + m_device +
                              ": la linea è aperta in esclusiva da un altro programma.");
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs an exclusive open by another user, which only root can make");
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        QProcess holder;
        startHolder(holder, "exclusive");
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(5000));
    }

    // The advice fits the device's owner, group and mode: joining the group
    // only where the group may read it and is the serial lines' own, mending
    // the mode where nobody may, a udev rule where only root may; every
    // command names its file (%1).
    void noPermissionGivesAdviceThatHelps_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("inGroup"); // through a supplementary group
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QString>("never");
        QTest::newRow("the group may read: join it")
            << "dialout" << 0660 << false
            << QStringList{"gruppo dialout", "sudo adduser nobody dialout"} << "chmod";
        QTest::newRow("only its owner may read (600 of another user): mend, then join")
            << "dialout" << 0600 << false
            << QStringList{"gruppo dialout", "sudo chmod g+r %1", "sudo adduser nobody dialout"}
            << "chmod u+r";
        QTest::newRow("nobody may read (000): mend, then join")
            << "dialout" << 0000 << false
            << QStringList{"gruppo dialout", "sudo chmod g+r %1", "sudo adduser nobody dialout"}
            << "chmod u+r";
        QTest::newRow("a member through a supplementary group, the group may not read")
            << "dialout" << 0600 << true << QStringList{"gruppo dialout", "sudo chmod g+r %1"}
            << "adduser";
        QTest::newRow("only root may open (root's, group root, 600): a udev rule")
            << "root" << 0600 << false
            << QStringList{"gruppo root", "KERNEL==\"%2\", GROUP=\"dialout\", MODE=\"0660\"",
                           "sudo tee -a /etc/udev/rules.d/", "sudo udevadm trigger %1",
                           "sudo adduser nobody dialout"}
            << "adduser nobody root";
        QTest::newRow("a group that is not for serial lines may read: a udev rule, not that group")
            << "daemon" << 0660 << false
            << QStringList{"gruppo daemon", "GROUP=\"dialout\"", "sudo adduser nobody dialout"}
            << "adduser nobody daemon";
    }
    void noPermissionGivesAdviceThatHelps()
    {
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(bool, inGroup);
        QFETCH(QStringList, says);
        QFETCH(QString, never);
        if (isChild()) {
            const QString why = clickReceive();
            QVERIFY(!m_line.form->findChild<SerialComponent*>("MSComm1")->portOpen());
            QVERIFY2(why.startsWith("Impossibile aprire " + m_device + ": permesso negato"),
                     qPrintable(why));
            for (const QString& part : says)
                QVERIFY2(
                    why.contains(QString(part)
                                     .replace("%1", m_device)
                                     .replace("%2", m_device.mid(QStringLiteral("/dev/").size()))),
                    qPrintable(why));
            QVERIFY2(!why.contains(never), qPrintable(why));
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs a device of root's, which only root can make");
        // As a serial device is on most machines: root's, and group dialout's.
        if (!::getgrnam("dialout"))
            QSKIP("this machine has no group dialout");
        const struct group* owner = ::getgrnam(qPrintable(group));
        if (!owner)
            QSKIP("this machine has no group of this row's");
        const gid_t ownerGroup = owner->gr_gid;
        QCOMPARE(::chown(qPrintable(m_device), 0, ownerGroup), 0);
        QCOMPARE(::chmod(qPrintable(m_device), mode_t(mode)), 0);
        // Many groups, the device's last: the user's groups are read whole.
        QList<gid_t> groups;
        if (inGroup) {
            for (gid_t unused = 70000; unused < 70300; ++unused)
                groups << unused;
            groups << ownerGroup;
        }
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()) + ":" +
                              QTest::currentDataTag(),
                          {}, groups);
    }

    // A device of the user's own that does not let even them read it:
    // joining a group would not help its owner.
    void noPermissionOnOwnDeviceSaysMendIt()
    {
        if (isChild() || ::geteuid() != 0) {
            if (!isChild())
                QCOMPARE(::chmod(qPrintable(m_device), 0), 0);
            const QString why = clickReceive();
            QVERIFY(!m_line.form->findChild<SerialComponent*>("MSComm1")->portOpen());
            QVERIFY2(why.contains("chmod u+r"), qPrintable(why));
            QVERIFY2(!why.contains("adduser"), qPrintable(why));
            return;
        }
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        QCOMPARE(::chmod(qPrintable(m_device), 0), 0);
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()));
    }

    void othersCannotTakeTheLineWhileWeReceive_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("an exclusive flock()") << "try-flock";
        QTest::newRow("a shared flock()") << "try-flock-shared";
    }
    void othersCannotTakeTheLineWhileWeReceive()
    {
        QFETCH(QString, lock);
        // Another program's descriptor on the device, left to a child to lock;
        // opened first, since an ordinary user cannot open a line we hold.
        const int other = ::open(qPrintable(m_device), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        QVERIFY(other >= 0);
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));

        QCOMPARE(tryFlock(other, lock), "refused");
        ui.click(ui.button("Command1"));
        QCOMPARE(tryFlock(other, lock), "taken");
        ::close(other);
    }

    // Refused, the other program's line is left exactly as it was: its
    // settings, its exclusive flag and its unread bytes, not even for a moment.
    void refusingLeavesTheOtherProgramsLineAsItWas()
    {
        QProcess other;
        startHolder(other, "watch");
        QVERIFY(m_line.com1->send("unread"));
        const QString why = clickReceive();
        QVERIFY2(why.contains("già aperta da test_busyline (PID " +
                              QString::number(other.processId()) + ")"),
                 qPrintable(why));
        FormAccess ui{*m_line.form};
        QVERIFY(!ui.get<SerialComponent>("MSComm1")->portOpen());
        QVERIFY(!ui.lamp("Shape1")->isLit());

        other.write("\n");
        QVERIFY(other.waitForFinished(10000));
        const QByteArray said = other.readAll();
        QVERIFY2(said.contains("changes 0\n"), said.constData());
        QVERIFY2(said.contains("unread unread"), said.constData());
    }

    // Each name that leads to no serial line says what it leads to instead,
    // and what to name; none answers with a bare number.
    void noSerialLineIsSaidInWords_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("says");
        QTest::newRow("/dev/null, a device of another kind")
            << "/dev/null"
            << "non è una linea seriale, ma un dispositivo di altro tipo";
        QTest::newRow("a regular file") << "file"
                                        << "non è una linea seriale, ma un file normale";
        QTest::newRow("a folder") << "folder"
                                  << "non è una linea seriale, ma una cartella";
        QTest::newRow("a FIFO") << "fifo"
                                << "non è una linea seriale, ma una FIFO";
        QTest::newRow("a loop of links") << "loop"
                                         << "un giro di collegamenti simbolici";
        QTest::newRow("a name longer than the system allows")
            << "long-name"
            << "il nome del dispositivo è più lungo di quanto il sistema consenta";
        QTest::newRow("a part of the name longer than the system allows")
            << "long-part"
            << "il nome del dispositivo è più lungo di quanto il sistema consenta";
    }
    void noSerialLineIsSaidInWords()
    {
        QFETCH(QString, planted);
        QFETCH(QString, says);
        QTemporaryDir place;
        QString com1 = place.filePath("com1");
        if (planted.startsWith('/'))
            com1 = planted;
        else if (planted == "file")
            QVERIFY(QFile(com1).open(QIODevice::WriteOnly));
        else if (planted == "folder")
            QVERIFY(QDir().mkdir(com1));
        else if (planted == "fifo")
            QCOMPARE(::mkfifo(qPrintable(com1), 0644), 0);
        else if (planted == "loop")
            QVERIFY(QFile::link(place.filePath("com1"), place.filePath("com1")));
        else if (planted == "long-name")
            com1 = "/dev/" + QString(1024 * 1024, 'x');
        else if (planted == "long-part")
            com1 = "/dev/" + QString(300, 'x');
        FormAccess{*m_line.form}.pointPortAt(1, com1);
        const QString why = clickReceive();
        QVERIFY2(why.startsWith("Impossibile aprire " + com1 + ": "), qPrintable(why));
        QVERIFY2(why.contains(says), qPrintable(why));
        QVERIFY2(!why.contains("numero"), qPrintable(why));
        QVERIFY(!FormAccess{*m_line.form}.get<SerialComponent>("MSComm1")->portOpen());
    }

    void tooManyOpenFilesIsSaidInWords()
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, "few-files");
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath());
        QVERIFY(program.waitForFinished(20000));
        const QString why = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
        QVERIFY2(why.contains("troppi file aperti"),
                 qPrintable(why + QString::fromUtf8(program.readAllStandardError())));
        QVERIFY2(why.contains("ulimit -n"), qPrintable(why));
        QVERIFY2(!why.contains("numero"), qPrintable(why));
    }

    // Anyone may plant anything in the lock folder: what is not a lock file
    // refuses the line with its own reason, at once, and the window goes on.
    void whatIsNoLockFileRefusesTheLine_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("says");
        QTest::newRow("a FIFO") << "fifo"
                                << "c'è una FIFO";
        QTest::newRow("a folder") << "folder"
                                  << "c'è una cartella";
        QTest::newRow("a file still empty, being written") << "empty"
                                                           << "la linea è occupata";
    }
    void whatIsNoLockFileRefusesTheLine()
    {
        QFETCH(QString, planted);
        QFETCH(QString, says);
        QTemporaryDir folder;
        FormAccess ui{*m_line.form};
        auto* comm = ui.get<SerialComponent>("MSComm1");
        LinePlaces places;
        places.lockFolders = {folder.path()};
        comm->setLinePlaces(places);
        const QString lock = folder.filePath(lockFileName(m_device));
        if (planted == "fifo")
            QCOMPARE(::mkfifo(qPrintable(lock), 0644), 0);
        else if (planted == "folder")
            QVERIFY(QDir().mkdir(lock));
        else
            QVERIFY(QFile(lock).open(QIODevice::WriteOnly));

        const QString why = clickReceive();
        QVERIFY2(why.contains(says), qPrintable(why));
        QVERIFY2(why.contains(lock), qPrintable(why));
        QVERIFY2(!why.contains("numero"), qPrintable(why));
        QVERIFY(!comm->portOpen());
        QVERIFY2(QFileInfo::exists(lock), "what another program put there was removed");

        QVERIFY(planted == "folder" ? QDir().rmdir(lock) : QFile::remove(lock));
        ui.receive();
        QVERIFY2(comm->portOpen(), qPrintable(ui.lamp("Shape1")->toolTip()));
    }

    // The kernel's console is held by the kernel: refused without being
    // opened, saying how to free it.
    void kernelsConsoleIsAHeldLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("by"); // how COM 1 names the console
        QTest::newRow("among the kernel's consoles") << "proc/consoles"
                                                     << "%1                -W- (EC p a)  136:3\n"
                                                     << "name";
        QTest::newRow("the active console") << "sys/class/tty/console/active"
                                            << "tty0 %1\n"
                                            << "name";
        QTest::newRow("a link to the console") << "sys/class/tty/console/active"
                                               << "tty0 %1\n"
                                               << "link";
        QTest::newRow("another node of the console's number") << "proc/consoles"
                                                              << "%1 -W- (EC p a)  4:64\n"
                                                              << "alias";
        QTest::newRow("the node in /dev/console's place") << "dev/console"
                                                          << ""
                                                          << "name";
    }
    void kernelsConsoleIsAHeldLine()
    {
        QFETCH(QString, file);
        QFETCH(QString, line);
        QFETCH(QString, by);
        QTemporaryDir root;
        const QString name = m_device.mid(QStringLiteral("/dev/").size()); // pts/3
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(file)).path()));
        struct stat device {};
        QCOMPARE(::stat(qPrintable(m_device), &device), 0);
        if (file == "dev/console" || by == "alias") {
            if (::geteuid() != 0)
                QSKIP("only root may make a device node");
        }
        if (file == "dev/console") {
            QCOMPARE(::mknod(qPrintable(root.filePath(file)), S_IFCHR | 0600, device.st_rdev), 0);
        } else {
            QFile list(root.filePath(file));
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(line.arg(name).toLatin1());
            list.close();
        }
        QString com1 = m_device;
        if (by == "link") {
            com1 = root.filePath("console-link");
            QVERIFY(QFile::link(m_device, com1));
        } else if (by == "alias") {
            com1 = root.filePath("console-alias");
            QCOMPARE(::mknod(qPrintable(com1), S_IFCHR | 0600, device.st_rdev), 0);
        }
        FormAccess ui{*m_line.form};
        ui.pointPortAt(1, com1);
        auto* comm = ui.get<SerialComponent>("MSComm1");
        LinePlaces places;
        places.consoleRoot = root.path();
        comm->setLinePlaces(places);
        const termios before = m_line.com1->deviceSettings();
        const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(opens >= 0);
        QVERIFY(::inotify_add_watch(opens, qPrintable(com1), IN_OPEN) >= 0);

        const QString why = clickReceive();
        inotify_event events[16];
        const ssize_t opened = ::read(opens, events, sizeof events);
        ::close(opens);
        const QString console = file == "dev/console" ? QString("console") : name;
        QVERIFY2(why.contains("la linea è la console del sistema (" + console + ")"),
                 qPrintable(why));
        QVERIFY2(why.contains("console=" + console), qPrintable(why));
        QVERIFY2(why.contains("serial-getty@" + console), qPrintable(why));
        QVERIFY(!comm->portOpen());
        QVERIFY2(opened < 0, "the console was opened");
        QVERIFY(sameSettings(m_line.com1->deviceSettings(), before));
    }

    // socat's pairs and a program's own openpty() keep both ends of the
    // line: the holder of the far end is the cable, not a second reader.
    void farEndOfAVirtualLineIsNoReader_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::newRow("socat's pair of lines") << "socat";
        QTest::newRow("a program's own openpty()") << "openpty";
    }
    void farEndOfAVirtualLineIsNoReader()
    {
        QFETCH(QString, maker);
        QProcess cable;
        QString com1, farEnd;
        if (maker == "socat") {
            cable.start("socat", {"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
            QVERIFY2(cable.waitForStarted(10000), "socat is not installed");
            cable.setReadChannel(QProcess::StandardError); // where it names its lines
            static const QRegularExpression made("PTY is (\\S+)");
            QStringList ends;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const auto& match :
                         made.globalMatch(QString::fromLocal8Bit(cable.peek(1 << 16))))
                        ends << match.captured(1);
                    ends.removeDuplicates();
                    return ends.size() == 2 && cable.peek(1 << 16).contains("starting data");
                }(),
                10000);
            com1 = ends[0];
            farEnd = ends[1];
        } else {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kHolderVariable, "openpty");
            cable.setProcessEnvironment(env);
            cable.start(QCoreApplication::applicationFilePath());
            QVERIFY(cable.waitForReadyRead(10000));
            const QByteArray said = cable.readLine().trimmed();
            QVERIFY2(said.startsWith("held /dev/"), said.constData());
            com1 = QString::fromLocal8Bit(said.mid(5));
        }
        // The maker chose the number: one that another user's ended program
        // still locks opens for nobody, which is not what is tried here.
        if (lockedByAnotherUser(com1))
            QSKIP("the line's number is locked by another user's ended program");
        FormAccess ui{*m_line.form};
        ui.pointPortAt(1, com1);
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY(ui.lamp("Shape1")->isLit());
        if (maker == "socat") {
            QFile other(farEnd);
            QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            QCOMPARE(other.write("Q"), 1);
        } else {
            cable.write("Q\n");
        }
        QTRY_VERIFY(ui.text9()->text().startsWith("Q"));
        ui.click(ui.button("Command1"));
        cable.kill();
        QVERIFY(cable.waitForFinished(10000));
    }

    // A reader that opens the line while we receive is named at once,
    // without a byte arriving; reception goes on, the port lamp stays lit,
    // and the warning goes with the other reader.
    void laterReaderIsToldAtOnce()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));
        StderrCapture stderrOutput;
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, "open");
        other.setProcessEnvironment(env);
        other.start(QCoreApplication::applicationFilePath());
        QVERIFY(other.waitForReadyRead(10000));
        if (other.readLine().trimmed() == "failed") {
            // The port's exclusive flag keeps an ordinary user's program out.
            QVERIFY(::geteuid() != 0);
            QVERIFY(other.waitForFinished(5000));
            return;
        }
        const QString warning = "Attenzione su " + m_device + ": anche test_busyline (PID " +
                                QString::number(other.processId()) + ") ha aperto la linea";
        QTRY_VERIFY2(ui.lamp("Shape1")->toolTip().startsWith(warning),
                     qPrintable(ui.lamp("Shape1")->toolTip()));
        QCOMPARE(stderrOutput.text(), "sorvane: " + ui.lamp("Shape1")->toolTip() + "\n");
        QVERIFY(ui.lamp("Shape1")->isLit());
        QVERIFY(m_line.com1->send("Q"));
        QTRY_VERIFY(ui.text9()->text().startsWith("Q"));
        QVERIFY2(ui.lamp("Shape1")->toolTip().startsWith(warning), "the warning went too soon");

        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(5000));
        QTRY_COMPARE(ui.lamp("Shape1")->toolTip(), QString());
        QVERIFY(ui.lamp("Shape1")->isLit());
    }

    // Another program's name reaches the terminal as text: what it holds
    // that a terminal would act on is shown escaped.
    void aHoldersNameIsShownNotActedOn()
    {
        QProcess holder;
        startHolder(holder, "open-named");
        const QString why = clickReceive();
        QVERIFY2(why.contains("già aperta da \\x1B[2J\\x1B[31mred (PID " +
                              QString::number(holder.processId()) + ")"),
                 qPrintable(why));
        QVERIFY2(!why.contains(QChar(0x1B)), qPrintable(why));
    }

    // A second copy started on the line we receive on is refused without
    // opening it: an open is what we would take for another reader.
    void refusedCopyNeverOpensTheLine()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));
        const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(opens >= 0);
        QVERIFY(::inotify_add_watch(opens, qPrintable(m_device), IN_OPEN) >= 0);
        StderrCapture stderrOutput;

        QTemporaryDir locks;
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, "second-copy");
        env.insert(kLockFolderVariable, locks.path());
        copy.setProcessEnvironment(env);
        copy.start(QCoreApplication::applicationFilePath());
        QVERIFY(copy.waitForFinished(20000));
        const QString why = QString::fromUtf8(copy.readAllStandardOutput()).trimmed();
        QVERIFY2(why.contains("la linea è occupata da test_busyline (PID " +
                              QString::number(QCoreApplication::applicationPid()) + ")"),
                 qPrintable(why));
        inotify_event events[16];
        const ssize_t opened = ::read(opens, events, sizeof events);
        ::close(opens);
        QVERIFY2(opened < 0, "the refused copy opened the line");
        QVERIFY(ui.get<SerialComponent>("MSComm1")->portOpen());
        QCOMPARE(ui.lamp("Shape1")->toolTip(), QString());
        QCOMPARE(stderrOutput.text(), QString());
    }

    // A program that opens the line and closes it again at once is no
    // reader, however often it does: a reader that stays is named, soon,
    // whatever the storm of opens around it, and the other never.
    void onlyAReaderThatStaysIsNamed()
    {
        if (::geteuid() != 0)
            QSKIP("the port's exclusive flag keeps an ordinary user's programs off the line");
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));
        StderrCapture stderrOutput;
        QProcess prober;
        startStorm(prober);
        const QString proberPid = "(PID " + QString::number(prober.processId()) + ")";
        QProcess reader;
        startHolder(reader, "open");
        const QString warning = "Attenzione su " + m_device + ": anche test_busyline (PID " +
                                QString::number(reader.processId()) + ") ha aperto la linea";
        QTRY_VERIFY2_WITH_TIMEOUT(ui.lamp("Shape1")->toolTip().startsWith(warning),
                                  qPrintable(ui.lamp("Shape1")->toolTip()), 10000);

        reader.closeWriteChannel();
        QVERIFY(reader.waitForFinished(5000));
        QTRY_COMPARE_WITH_TIMEOUT(ui.lamp("Shape1")->toolTip(), QString(), 10000);
        prober.kill();
        QVERIFY(prober.waitForFinished(5000));
        QVERIFY2(!stderrOutput.text().contains(proberPid), qPrintable(stderrOutput.text()));
        QVERIFY(ui.lamp("Shape1")->isLit());
    }

    // So too when the port opens: in a storm of opens the line opens each
    // time, since nobody stays on it; a reader that stays beside the storm
    // keeps it closed, and it alone is named, each time.
    void anOpenIsRefusedOnlyForAHolderThatStays_data()
    {
        QTest::addColumn<bool>("reader"); // a reader that stays, besides the storm
        QTest::newRow("the storm alone: the line opens") << false;
        QTest::newRow("a reader that stays in the storm: it is named") << true;
    }
    void anOpenIsRefusedOnlyForAHolderThatStays()
    {
        QFETCH(bool, reader);
        QProcess prober;
        startStorm(prober);
        const QString proberPid = "(PID " + QString::number(prober.processId()) + ")";
        QProcess staying;
        if (reader)
            startHolder(staying, "open");
        const QString readerPid = "(PID " + QString::number(staying.processId()) + ")";
        FormAccess ui{*m_line.form};
        auto* comm = ui.get<SerialComponent>("MSComm1");
        // Each open looks anew, the line touched by the storm since the last.
        for (int open = 0; open < 12; ++open) {
            ui.receive();
            const QString why = ui.lamp("Shape1")->toolTip();
            QVERIFY2(!why.contains(proberPid), qPrintable(why));
            if (reader) {
                QVERIFY2(!comm->portOpen(), qPrintable(why));
                QVERIFY2(why.contains("già aperta da test_busyline " + readerPid), qPrintable(why));
            } else {
                QVERIFY2(comm->portOpen(), qPrintable(why));
                ui.click(ui.button("Command1"));
                QVERIFY(!comm->portOpen());
            }
        }
        prober.kill();
        QVERIFY(prober.waitForFinished(5000));
        if (reader) {
            staying.closeWriteChannel();
            QVERIFY(staying.waitForFinished(5000));
        }
    }

    // While we hold the line our lock file says so, even when another
    // program (a terminal ending) deletes it.
    void ourLockFileStaysWhileWeHoldTheLine()
    {
        const QString folder = writableLockFolder();
        if (folder.isEmpty())
            QSKIP("the lock folder (/run/lock) is not writable for this user");
        const QString lock = folder + "/" + lockFileName(m_device);
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY2(ui.get<SerialComponent>("MSComm1")->portOpen(),
                 qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY(QFile::exists(lock));
        QFile written(lock);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray says = written.readAll();
        written.close();

        QVERIFY(QFile::remove(lock));
        QTRY_VERIFY(QFile::exists(lock));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), says);
        written.close();
        ui.click(ui.button("Command1"));
        QVERIFY(!QFile::exists(lock));
    }

private:
    static bool isChild() { return runningAsNobody(); }

    // Presses "Ricevi i dati" and gives the reason the port lamp's tool tip
    // shows, checking that the standard error output gave the same one line.
    QString clickReceive()
    {
        FormAccess ui{*m_line.form};
        StderrCapture stderrOutput;
        ui.receive();
        const QString why = ui.lamp("Shape1")->toolTip();
        const QString said = stderrOutput.text();
        qInfo("tool tip: %s", qPrintable(why));
        qInfo("stderr:   %s", qPrintable(said.trimmed()));
        [&] { QCOMPARE(said, "sorvane: " + why + "\n"); }();
        return why;
    }

    QString tryFlock(int descriptor, const QString& mode)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, mode);
        env.insert(kDescriptorVariable, QString::number(descriptor));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath());
        child.waitForFinished(10000);
        return QString::fromLatin1(child.readAll().trimmed());
    }

    // Another program on the line, holding it as `mode` says.
    void startHolder(QProcess& holder, const QString& mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, mode);
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), "held");
    }

    // A storm of opens: a shell that opens the line over and over, as
    // `true < DEVICE` in a loop, each time for a moment, never to read.
    void startStorm(QProcess& prober)
    {
        prober.start("bash", {"-c", "echo held; while true; do true < \"$SORVANE_COM1\"; done"});
        QVERIFY(prober.waitForReadyRead(10000));
        QCOMPARE(prober.readLine().trimmed(), "held");
    }

    FormOnLine m_line;
    QString m_device; // COM 1
};

int main(int argc, char* argv[])
{
    return runTestsOrHelper<TestBusyLine, QApplication>(argc, argv, kHolderVariable, hold);
}

#include "tst_busyline.moc"
