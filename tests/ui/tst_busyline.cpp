/*
 * Opens the form's serial line while another program holds it, a lock file claims it or
 * permissions forbid it, and checks the reason given, the port lamp and the lock files left
 * behind. The program starts itself again in two roles: with kHolderVariable set it runs hold() as
 * the other program, and through verifyRowAsNobody it repeats a row as an unprivileged user. In
 * such a row the parent, as root, prepares device and files first; the child then takes the
 * isChild() branch on the inherited line. Parent and child share only the environment and the file
 * system. Rows that this user or machine cannot set up are skipped.
 */
#include "AsNobody.h"
#include "CpuTime.h"
#include "DeviceNames.h"
#include "FormOnLine.h"
#include "HelperMode.h"
#include "PtyPair.h"
#include "StderrCapture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The helper modes of this program: another program on the line.
constexpr char kHolderVariable[] = "SORVANE_TEST_HOLDER";
// The number of a descriptor the helper inherits. It means something in the child because the
// descriptor is opened without close-on-exec and so stays open, under the same number, across the
// start of the helper.
constexpr char kDescriptorVariable[] = "SORVANE_TEST_DESCRIPTOR";

// Another program: holds the device as its mode says, says "held", and lets
// go when its standard input closes.
int hold(const QByteArray& mode)
{
    // Covers both try modes. This helper answers and ends at once, without waiting on its standard
    // input as the holding modes do.
    if (mode.startsWith("try-flock")) {
        const int fd = qEnvironmentVariableIntValue(kDescriptorVariable);
        const int how = mode == "try-flock-shared" ? LOCK_SH : LOCK_EX;
        // LOCK_NB makes a lock held elsewhere an immediate refusal instead of a wait. An flock()
        // belongs to the open file description, which parent and child share, so a lock taken here
        // outlasts this process until the parent closes its descriptor too.
        std::cout << (::flock(fd, how | LOCK_NB) == 0 ? "taken" : "refused") << std::endl;
        return 0;
    }
    int fd = -1;
    // In mode "alive" nothing is opened: the process lends only its PID, for a lock file to name.
    if (mode != "alive") {
        // O_NOCTTY keeps the device from becoming this process's controlling terminal, and
        // O_NONBLOCK keeps the open from waiting for a carrier.
        fd = ::open(qgetenv("SORVANE_COM1").constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        // Each step below is joined with `held &&`, so after a failed open no lock is tried on
        // descriptor -1.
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
            // The parent compares this word with "held", so a hold that could not be set up fails
            // there and is not taken for a fault in the refusal.
            std::cout << "failed" << std::endl;
            return 1;
        }
    }
    // std::endl flushes. Left in the pipe's buffer, the word would not reach the parent, which
    // waits for it while this process waits for the parent.
    std::cout << "held" << std::endl;
    std::string line;
    // Blocks until the parent closes the write channel, which ends the input.
    std::getline(std::cin, line);
    // A serial device's exclusive flag ends with its last close; a
    // pseudo-terminal's lasts while its far end is open.
    if (mode == "exclusive")
        ::ioctl(fd, TIOCNXCL);
    // The descriptor is left to the end of the process, which closes it and with it drops any
    // flock().
    return 0;
}

// The system's lock folder, where serial programs leave their lock files.
QString writableLockFolder()
{
    // The first folder that exists and is writable wins. Its path is returned with links resolved,
    // because /var/lock is often a link to /run/lock and the rows look for the file's path in the
    // message. Empty means that neither will do.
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
        // The file is closed when the constructor ends, so its whole content is on disk before the
        // form looks for it.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
    // Removing a file that is already gone does no harm, so the program may have deleted it
    // before.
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

// init() runs in the child as well, so a row run again as another user has a form of its own; what
// the parent wants it to know travels in environment variables.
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
        // `program` is the name expected before the PID, and `says` is a part of the reason, in
        // which %1 stands for the holder's PID, known only once it runs.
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
        // No lock refuses this open: the line must stay closed just because another process has
        // the device open.
        QTest::newRow("open in another program without any lock, as a terminal program")
            << "open"
            << "test_busyline"
            << "già aperta da test_busyline (PID %1), senza un file di blocco" << false << "";
        QTest::newRow("HDB lock file of a live program") << "hdb"
                                                         << "test_busyline"
                                                         << "file di blocco" << false << "device";
        // The live process is test_busyline here too; minicom stands only on the second line of
        // the lock file. Finding it in the reason shows that the name was taken from the file.
        QTest::newRow("Qt lock file of a live program") << "qt"
                                                        << "minicom"
                                                        << "file di blocco" << false << "device";
        // This row and the next make the lock file under either name of the same device, and both
        // must keep the line closed.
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
        // Only the lock file rows need the folder. The others hold the device itself and go on
        // without it.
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
        // For a lock file row the holder leaves the device alone, so that the file is the only
        // cause for refusal.
        env.insert(kHolderVariable, byLockFile ? "alive" : holding);
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath());
        QVERIFY(holder.waitForReadyRead(10000));
        // The hold must stand before the button is pressed, or the form could win the race and
        // open the line.
        QCOMPARE(holder.readLine().trimmed(), "held");
        const QString pid = QString::number(holder.processId());
        // Held by pointer so that the file can be removed in mid-row, and still goes if a check
        // returns early.
        std::unique_ptr<LockFile> lock;
        const QString lockedName = lockBy == "link" ? link : m_device;
        // The HDB form is the PID right-aligned in ten characters and a newline: 1234 becomes six
        // spaces, "1234" and the line end, 11 bytes. The Qt form has three lines: PID, program
        // name and host name. The host is this machine's, so that the PID can be looked up here.
        if (holding == "hdb")
            lock = std::make_unique<LockFile>(folder, lockedName,
                                              pid.rightJustified(10).toLatin1() + '\n');
        else if (holding == "qt")
            lock = std::make_unique<LockFile>(
                folder, lockedName,
                (pid + "\nminicom\n" + QSysInfo::machineHostName() + "\n").toUtf8());

        FormAccess ui{*m_line.form};
        const QString why = clickReceive();
        QVERIFY(!ui.get<MSComm>("MSComm1")->portOpen());
        QVERIFY(!ui.lamp("Shape1")->isLit());
        // The reason names COM 1 as it was given, so a link appears as the link and not as the
        // device behind it.
        QVERIFY2(why.startsWith("Impossibile aprire " + named + ": "), qPrintable(why));
        QVERIFY2(why.contains(program + " (PID " + pid + ")"), qPrintable(why));
        // A text without %1 passes through replace() unchanged.
        QVERIFY2(why.contains(QString(says).replace("%1", pid)), qPrintable(why));
        if (lock)
            QVERIFY2(why.contains(lock->path), qPrintable(why));
        if (lock)
            QVERIFY2(QFile::exists(lock->path), "a live program's lock file was removed");

        // The reason being shown is not enough: an open retried in a tight loop would look the
        // same but use up the processor.
        QVERIFY2(waitsWithoutSpinning(), "the program spins after a refused open");

        holder.closeWriteChannel(); // the holder lets go
        // The holder's end is awaited because its descriptor and locks go only with it; the second
        // press must not come before that.
        QVERIFY(holder.waitForFinished(5000));
        // The holder knows nothing of the lock file, so the row removes it.
        lock.reset();
        // The same form, refused a moment ago, must now open the line: a refusal may leave nothing
        // behind that blocks the next try.
        ui.click(ui.button("Command2"));
        QVERIFY2(ui.get<MSComm>("MSComm1")->portOpen(), qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY(ui.lamp("Shape1")->isLit());
        // A byte sent through the line shows that the port really receives, beyond what property
        // and lamp claim.
        QVERIFY(m_line.com1->send("Q"));
        QTRY_VERIFY(ui.text9()->text().startsWith("Q"));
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
        ui.click(ui.button("Command2"));
        QVERIFY2(ui.get<MSComm>("MSComm1")->portOpen(), qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY(ui.lamp("Shape1")->isLit());
        // The file's absence is checked after closing, since while the line is open a lock file of
        // our own stands under the same name.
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
        ui.click(ui.button("Command2"));
        QVERIFY2(ui.get<MSComm>("MSComm1")->portOpen(), qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY2(QFile::exists(byDevice), qPrintable(byDevice));
        // A second file under the link's name would be of no use to a program that looks for the
        // device's name.
        QVERIFY(!QFile::exists(folder + "/" + lockFileName(link)));
        ui.click(ui.button("Command1"));
        QVERIFY(!QFile::exists(byDevice));
    }

    void lockOfAnotherUsersEndedProgramIsNamed()
    {
        // The child's half, which stands first but runs last: the parent has already made the lock
        // file and passed its path in the environment.
        if (isChild()) {
            const QString why = clickReceive();
            FormAccess ui{*m_line.form};
            QVERIFY(!ui.get<MSComm>("MSComm1")->portOpen());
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
        // The device is given to the child's user so that permissions cannot be what refuses the
        // open. The lock file stays root's.
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        // The function's name tells the child which row to run, and the pairs become its
        // environment variables.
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
            QVERIFY(!ui.get<MSComm>("MSComm1")->portOpen());
            // Checked as one phrase, so name, PID and file must appear together and in this order;
            // the last two come from the parent through the environment.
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
        // Started by root before the child exists, so the process the lock names belongs to
        // another user than the one who asks after it.
        startHolder(holder, "alive");
        const QString pid = QString::number(holder.processId());
        LockFile lock(folder, m_device, pid.rightJustified(10).toLatin1() + '\n');
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        verifyRowAsNobody(
            QString::fromLatin1(QTest::currentTestFunction()),
            {{"SORVANE_TEST_LOCK_FILE", lock.path}, {"SORVANE_TEST_HOLDER_PID", pid}});
        // A program that took EPERM for a dead process would count the lock as stale and try to
        // remove it.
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
            QVERIFY(!m_line.form->findChild<MSComm*>("MSComm1")->portOpen());
            // Compared whole, not in part, so any program name or PID added to the sentence would
            // fail the row.
            QCOMPARE(why, "Impossibile aprire " + m_device +
                              ": la linea è aperta in esclusiva da un altro programma.");
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs an exclusive open by another user, which only root can make");
        // As the device's owner, the child could open it by permission. What is left to refuse it
        // is the exclusive flag set by root's holder.
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        QProcess holder;
        startHolder(holder, "exclusive");
        // The child runs while the holder still has the line; the holder is let go only
        // afterwards.
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(5000));
    }

    // The advice fits the device's owner, group and mode: joining the group
    // only where the group may read it, mending the mode where nobody may.
    void noPermissionGivesAdviceThatHelps_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("inGroup"); // through a supplementary group
        // Every part in `says` must be in the reason, and `never` must not be: it is advice that
        // would not help in that row.
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QString>("never");
        // With mode 0660 the group can read already, so joining it is enough and no chmod belongs
        // in the advice.
        QTest::newRow("the group may read: join it")
            << 0660 << false << QStringList{"gruppo dialout", "sudo adduser nobody dialout"}
            << "chmod";
        // With 0600 joining alone would change nothing, so the group must first be given reading.
        // "chmod u+r" would help only the owner, which this user is not.
        QTest::newRow("only its owner may read (600 of another user): mend, then join")
            << 0600 << false
            << QStringList{"gruppo dialout", "sudo chmod g+r", "sudo adduser nobody dialout"}
            << "chmod u+r";
        QTest::newRow("nobody may read (000): mend, then join")
            << 0000 << false
            << QStringList{"gruppo dialout", "sudo chmod g+r", "sudo adduser nobody dialout"}
            << "chmod u+r";
        // Already a member, the user needs only the group's right to read; "adduser" would send
        // them to do what is done.
        QTest::newRow("a member through a supplementary group, the group may not read")
            << 0600 << true << QStringList{"gruppo dialout", "sudo chmod g+r"} << "adduser";
    }
    void noPermissionGivesAdviceThatHelps()
    {
        QFETCH(int, mode);
        QFETCH(bool, inGroup);
        QFETCH(QStringList, says);
        QFETCH(QString, never);
        if (isChild()) {
            const QString why = clickReceive();
            QVERIFY(!m_line.form->findChild<MSComm*>("MSComm1")->portOpen());
            QVERIFY2(why.startsWith("Impossibile aprire " + m_device + ": permesso negato"),
                     qPrintable(why));
            for (const QString& part : says)
                QVERIFY2(why.contains(part), qPrintable(why));
            QVERIFY2(!why.contains(never), qPrintable(why));
            return;
        }
        // Root is not held back by a file's mode, so the refusal itself has to be provoked in the
        // child, as an ordinary user.
        if (::geteuid() != 0)
            QSKIP("needs a device of root's, which only root can make");
        // As a serial device is on most machines: root's, and group dialout's.
        const group* dialout = ::getgrnam("dialout");
        if (!dialout)
            QSKIP("this machine has no group dialout");
        QCOMPARE(::chown(qPrintable(m_device), 0, dialout->gr_gid), 0);
        QCOMPARE(::chmod(qPrintable(m_device), mode_t(mode)), 0);
        // Many groups, the device's last: the user's groups are read whole.
        QList<gid_t> groups;
        if (inGroup) {
            // Groups 70000 to 70299 fill 300 places, and the device's group comes 301st. A reader
            // with a fixed buffer of, say, 64 groups would miss it and wrongly advise joining.
            for (gid_t unused = 70000; unused < 70300; ++unused)
                groups << unused;
            groups << dialout->gr_gid;
        }
        // Function name, colon and data tag select this one row in the child, not the whole table.
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()) + ":" +
                              QTest::currentDataTag(),
                          {}, groups);
    }

    // A device of the user's own that does not let even them read it:
    // joining a group would not help its owner.
    void noPermissionOnOwnDeviceSaysMendIt()
    {
        // An ordinary user can run the check directly, on a line of their own. Root cannot, as the
        // mode would not stop it, and so goes through a child.
        if (isChild() || ::geteuid() != 0) {
            // In the child the parent has set the mode already; otherwise it is taken away here.
            if (!isChild())
                QCOMPARE(::chmod(qPrintable(m_device), 0), 0);
            const QString why = clickReceive();
            QVERIFY(!m_line.form->findChild<MSComm*>("MSComm1")->portOpen());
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
        // A failed open would give -1, on which every lock attempt is "refused", and the check
        // below would pass for the wrong reason.
        QVERIFY(other >= 0);
        FormAccess ui{*m_line.form};
        ui.click(ui.button("Command2"));
        QVERIFY2(ui.get<MSComm>("MSComm1")->portOpen(), qPrintable(ui.lamp("Shape1")->toolTip()));

        // The shared attempt is the stricter test: a shared lock of ours would turn away an
        // exclusive flock() but let a shared one in, so refusing both takes an exclusive lock.
        QCOMPARE(tryFlock(other, lock), "refused");
        ui.click(ui.button("Command1"));
        // The same descriptor gets the lock once the line is closed. This shows that the refusal
        // came from our lock and that closing releases it.
        QCOMPARE(tryFlock(other, lock), "taken");
        ::close(other);
    }

private:
    static bool isChild() { return runningAsNobody(); }

    // Presses "Ricevi i dati" and gives the reason the port lamp's tool tip
    // shows, checking that the standard error output gave the same one line.
    QString clickReceive()
    {
        FormAccess ui{*m_line.form};
        // Must exist before the click, because the line it captures is written while the open
        // fails.
        StderrCapture stderrOutput;
        ui.click(ui.button("Command2"));
        const QString why = ui.lamp("Shape1")->toolTip();
        const QString said = stderrOutput.text();
        qInfo("tool tip: %s", qPrintable(why));
        qInfo("stderr:   %s", qPrintable(said.trimmed()));
        // A failing QCOMPARE executes a bare `return`, which a function that returns a QString
        // cannot contain. Inside the lambda it compiles; a mismatch still fails the row, and the
        // reason is returned all the same.
        [&] { QCOMPARE(said, "sorvane: " + why + "\n"); }();
        return why;
    }

    // Gives the helper's one word, "taken" or "refused". A helper that did not start gives an
    // empty text, which matches neither.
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
        // Starts from this process's environment because the holder finds the device through
        // SORVANE_COM1.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, mode);
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath());
        // Returns once the line is held, so callers can go on to the open at once. They end the
        // holder by closing its write channel.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), "held");
    }

    FormOnLine m_line;
    // Read after the line has started, and used for the holders, the lock file names and the
    // expected messages alike.
    QString m_device; // COM 1
};

// One executable serves as test and helper: kHolderVariable names the variable that tells them
// apart, and hold() is what the helper runs.
int main(int argc, char* argv[])
{
    return runTestsOrHelper<TestBusyLine, QApplication>(argc, argv, kHolderVariable, hold);
}

#include "tst_busyline.moc"
