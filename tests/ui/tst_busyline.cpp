#include "AsNobody.h"
#include "CpuTime.h"
#include "FormAccess.h"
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
constexpr char kDescriptorVariable[] = "SORVANE_TEST_DESCRIPTOR";

// Another program: holds the device as its mode says, says "held", and lets
// go when its standard input closes.
int hold(const QByteArray& mode)
{
    if (mode == "try-flock") {
        const int fd = qEnvironmentVariableIntValue(kDescriptorVariable);
        std::cout << (::flock(fd, LOCK_EX | LOCK_NB) == 0 ? "taken" : "refused") << std::endl;
        return 0;
    }
    int fd = -1;
    if (mode != "alive") {
        fd = ::open(qgetenv("SORVANE_COM1").constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        const bool held = fd >= 0 && (mode == "flock" ? ::flock(fd, LOCK_EX | LOCK_NB) == 0
                                                      : ::ioctl(fd, TIOCEXCL) == 0);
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
        : path(folder + "/LCK.." + QString(device).remove(0, 5).replace('/', '_'))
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
        if (!isChild()) {
            m_pty = std::make_unique<PtyPair>();
            QVERIFY(m_pty->isValid());
            qputenv("SORVANE_COM1", m_pty->device().toLocal8Bit());
        }
        m_device = qEnvironmentVariable("SORVANE_COM1");
        m_form = std::make_unique<Form1>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup()
    {
        m_form.reset();
        m_pty.reset();
    }

    void heldLineStaysClosedAndSaysWho_data()
    {
        QTest::addColumn<QString>("holding");
        QTest::addColumn<QString>("program");
        QTest::newRow("flock() of another program") << "flock"
                                                    << "test_busyline";
        QTest::newRow("exclusive open of another program") << "exclusive"
                                                           << "test_busyline";
        QTest::newRow("HDB lock file of a live program") << "hdb"
                                                         << "test_busyline";
        QTest::newRow("Qt lock file of a live program") << "qt"
                                                        << "minicom";
    }
    void heldLineStaysClosedAndSaysWho()
    {
        QFETCH(QString, holding);
        QFETCH(QString, program);
        const bool byLockFile = holding == "hdb" || holding == "qt";
        const QString folder = writableLockFolder();
        if (byLockFile && folder.isEmpty())
            QSKIP("the lock folder (/run/lock) is not writable for this user: no lock file "
                  "can be made there, and the program cannot lock the line either");

        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, byLockFile ? "alive" : holding);
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), "held");
        const QString pid = QString::number(holder.processId());
        std::unique_ptr<LockFile> lock;
        if (holding == "hdb")
            lock = std::make_unique<LockFile>(folder, m_device,
                                              pid.rightJustified(10).toLatin1() + '\n');
        else if (holding == "qt")
            lock = std::make_unique<LockFile>(
                folder, m_device,
                (pid + "\nminicom\n" + QSysInfo::machineHostName() + "\n").toUtf8());

        FormAccess ui{*m_form};
        const QString why = clickReceive();
        QVERIFY(!ui.get<MSComm>("MSComm1")->portOpen());
        QVERIFY(!ui.lamp("Shape1")->isLit());
        QVERIFY2(why.contains(m_device), qPrintable(why));
        QVERIFY2(why.contains(program + " (PID " + pid + ")"), qPrintable(why));
        if (lock)
            QVERIFY2(why.contains(lock->path), qPrintable(why));
        if (lock)
            QVERIFY2(QFile::exists(lock->path), "a live program's lock file was removed");

        const double before = processCpuSeconds();
        QTest::qWait(500);
        QVERIFY2(processCpuSeconds() - before < 0.2, "the program spins after a refused open");

        holder.closeWriteChannel(); // the holder lets go
        QVERIFY(holder.waitForFinished(5000));
        lock.reset();
        ui.click(ui.button("Command2"));
        QVERIFY2(ui.get<MSComm>("MSComm1")->portOpen(), qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY(ui.lamp("Shape1")->isLit());
        QVERIFY(m_pty->send("Q"));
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

        FormAccess ui{*m_form};
        ui.click(ui.button("Command2"));
        QVERIFY2(ui.get<MSComm>("MSComm1")->portOpen(), qPrintable(ui.lamp("Shape1")->toolTip()));
        QVERIFY(ui.lamp("Shape1")->isLit());
        ui.click(ui.button("Command1"));
        QVERIFY(!QFile::exists(lock.path)); // nor did ours stay behind
    }

    void lockOfAnotherUsersEndedProgramIsNamed()
    {
        if (isChild()) {
            const QString why = clickReceive();
            FormAccess ui{*m_form};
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
        QCOMPARE(::chown(qPrintable(m_device), kNobody, kNobody), 0);
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()),
                          {{"SORVANE_TEST_LOCK_FILE", lock.path}});
        QVERIFY2(QFile::exists(lock.path), "another user's file went");
    }

    void noPermissionNamesTheGroup()
    {
        if (isChild() || ::geteuid() != 0) {
            if (!isChild())
                QCOMPARE(::chmod(qPrintable(m_device), 0), 0);
            struct stat entry {};
            QCOMPARE(::stat(qPrintable(m_device), &entry), 0);
            const group* owner = ::getgrgid(entry.st_gid);
            QVERIFY(owner);
            const QString why = clickReceive();
            QVERIFY(!m_form->findChild<MSComm*>("MSComm1")->portOpen());
            // Our own pseudo-terminal: joining a group would not help its owner.
            const QString mend = entry.st_uid == ::geteuid() ? QStringLiteral("chmod u+r")
                                                             : QString("gruppo ") + owner->gr_name;
            QVERIFY2(why.contains(mend), qPrintable(why));
            return;
        }
        // As a serial device is on most machines: root's, and group dialout's.
        const group* dialout = ::getgrnam("dialout");
        QCOMPARE(::chown(qPrintable(m_device), 0, dialout ? dialout->gr_gid : 0), 0);
        QCOMPARE(::chmod(qPrintable(m_device), 0660), 0);
        verifyRowAsNobody(QString::fromLatin1(QTest::currentTestFunction()));
    }

    void othersCannotTakeTheLineWhileWeReceive()
    {
        // Another program's descriptor on the device, left to a child to lock.
        const int other = ::open(qPrintable(m_device), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        QVERIFY(other >= 0);
        FormAccess ui{*m_form};
        ui.click(ui.button("Command2"));
        QVERIFY2(ui.get<MSComm>("MSComm1")->portOpen(), qPrintable(ui.lamp("Shape1")->toolTip()));

        QCOMPARE(tryFlock(other), "refused");
        ui.click(ui.button("Command1"));
        QCOMPARE(tryFlock(other), "taken");
        ::close(other);
    }

private:
    static bool isChild() { return runningAsNobody(); }

    // Presses "Ricevi i dati" and gives the reason the port lamp's tool tip
    // shows, checking that the standard error output gave the same one line.
    QString clickReceive()
    {
        FormAccess ui{*m_form};
        StderrCapture stderrOutput;
        ui.click(ui.button("Command2"));
        const QString why = ui.lamp("Shape1")->toolTip();
        const QString said = stderrOutput.text();
        qInfo("tool tip: %s", qPrintable(why));
        qInfo("stderr:   %s", qPrintable(said.trimmed()));
        [&] { QCOMPARE(said, "sorvane: " + why + "\n"); }();
        return why;
    }

    QString tryFlock(int descriptor)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, "try-flock");
        env.insert(kDescriptorVariable, QString::number(descriptor));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath());
        child.waitForFinished(10000);
        return QString::fromLatin1(child.readAll().trimmed());
    }

    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<Form1> m_form;
    QString m_device;
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(kHolderVariable)) {
        QCoreApplication app(argc, argv);
        return hold(qgetenv(kHolderVariable));
    }
    QApplication app(argc, argv);
    TestBusyLine test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_busyline.moc"
