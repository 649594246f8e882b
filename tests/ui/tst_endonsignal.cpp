#include "EndOnSignal.h"
#include "FormAccess.h"
#include "PortLock.h"
#include "PtyPair.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <iostream>
#include <sys/types.h>

namespace {

// Set in the copy of this program that plays the user's running program.
constexpr char kProgramVariable[] = "SORVANE_TEST_PROGRAM";

// The program as it starts, receiving on COM 1: says "receiving" once the
// port is open, and runs until something ends it.
int runProgram(QApplication& app)
{
    Form1 form;
    EndOnSignal endOnSignal;
    QObject::connect(&endOnSignal, &EndOnSignal::received, &form, &QWidget::close);
    form.show();
    FormAccess access{form};
    access.click(access.button("Command2"));
    if (!form.findChild<MSComm*>(QStringLiteral("MSComm1"))->portOpen())
        return 1;
    std::cout << "receiving" << std::endl;
    return app.exec();
}

// The lock files that stand for the device in the system's lock folders.
QStringList lockFilesOf(const QString& device)
{
    QStringList found;
    const QStringList names = lockFileNames(device, QFileInfo(device).canonicalFilePath());
    for (const char* folder : {"/run/lock", "/var/lock", "/tmp"})
        for (const QString& name : names)
            if (const QString path = QDir(QString::fromLatin1(folder)).filePath(name);
                QFileInfo::exists(path) && !found.contains(QFileInfo(path).canonicalFilePath()))
                found << QFileInfo(path).canonicalFilePath();
    return found;
}

} // namespace

class TestEndOnSignal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void signalIsTaken_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT (Ctrl-C)") << SIGINT;
        QTest::newRow("SIGHUP (terminal closed)") << SIGHUP;
    }
    // The signal reaches the event loop instead of ending the process.
    void signalIsTaken()
    {
        QFETCH(int, signal);
        EndOnSignal endOnSignal;
        QList<int> received;
        connect(&endOnSignal, &EndOnSignal::received, this, [&](int s) { received << s; });
        ::raise(signal);
        QTRY_COMPARE(received, QList<int>{signal});
    }

    void endedFromTheTerminalLeavesNoLock_data() { signalIsTaken_data(); }
    // Ended while receiving, the program closes the line as it goes: the next
    // program to open it finds no lock file of a program that is gone.
    void endedFromTheTerminalLeavesNoLock()
    {
        QFETCH(int, signal);
        PtyPair pty;
        QVERIFY(pty.isValid());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kProgramVariable, "1");
        env.insert("SORVANE_COM1", pty.device());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath());
        QVERIFY(program.waitForReadyRead(10000));
        QCOMPARE(program.readLine().trimmed(), QByteArray("receiving"));
        const QStringList locks = lockFilesOf(pty.device());
        if (locks.isEmpty())
            QSKIP("the port keeps no lock file on this machine (no lock folder it may write)");

        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        for (const QString& lock : locks)
            QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock + " stayed behind"));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kProgramVariable))
        return runProgram(app);
    TestEndOnSignal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endonsignal.moc"
