/*
 * Runs one row of the current test program again as an ordinary user. verifyRowAsNobody() copies
 * the executable to a temporary folder, starts the copy with a variable that marks it as the
 * child, and drops its privileges before the program begins. The child's exit code and output then
 * decide whether the calling test passes, fails or is skipped. In the child, runningAsNobody()
 * sees the mark.
 */
#include "AsNobody.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kNobodyVariable[] = "SORVANE_TEST_UNPRIVILEGED";
constexpr int kCannotBecomeNobody = 77; // the child's exit code then

} // namespace

bool runningAsNobody()
{
    return qEnvironmentVariableIsSet(kNobodyVariable);
}

void verifyRowAsNobody(const QString& testRow, const QList<std::pair<QString, QString>>& variables,
                       const QList<gid_t>& groups)
{
    // A child that got here would start a child of its own, and so on.
    if (runningAsNobody())
        QFAIL("still privileged");
    QTemporaryDir place(QStringLiteral("/tmp/sorvane-nobody-XXXXXX"));
    QVERIFY(place.isValid());
    const QString program =
        place.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    // QTemporaryDir opens its folder to the owner alone, and the child runs as another user.
    QCOMPARE(::chmod(qPrintable(place.path()), 0755), 0);
    QCOMPARE(::chmod(qPrintable(program), 0755), 0);
    // Qt's runtime folder for the child, inside ours: without one it would
    // make /tmp/runtime-nobody and leave it there.
    const QString runtime = place.filePath(QStringLiteral("runtime"));
    QCOMPARE(::mkdir(qPrintable(runtime), 0700), 0);
    if (::geteuid() == 0) // otherwise the child cannot become nobody, and says so
        QCOMPARE(::chown(qPrintable(runtime), kNobody, kNobody), 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kNobodyVariable, "1");
    env.insert("HOME", place.path());
    env.insert("XDG_RUNTIME_DIR", runtime);
    // The caller's variables go in last, so they can replace those set above.
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(place.path());
    child.setChildProcessModifier([groups] {
        // The order matters: after setuid() the process may no longer change its groups. This runs
        // between fork and exec, so failure leaves through _exit(), without the exit handlers
        // inherited from the parent.
        if (::setgroups(size_t(groups.size()), groups.constData()) != 0 || ::setgid(kNobody) != 0 ||
            ::setuid(kNobody) != 0)
            ::_exit(kCannotBecomeNobody);
    });
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, {testRow});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray output = child.readAll();
    // Checked before the general exit code, because here the test program never started in the
    // child.
    if (child.exitCode() == kCannotBecomeNobody)
        QSKIP("this machine gives no ordinary user (nobody) to try it with");
    if (child.error() == QProcess::FailedToStart)
        QSKIP(qPrintable("the user nobody cannot run a copy of this program from " + place.path() +
                         ": " + output));
    static const QRegularExpression said(QStringLiteral("(tool tip|stderr):.*"));
    for (const QByteArray& line : output.split('\n'))
        if (const auto match = said.match(QString::fromUtf8(line)); match.hasMatch())
            qInfo("as nobody, %s", qPrintable(match.captured()));
    QVERIFY2(child.exitCode() == 0, output.constData());
    // Exit code 0 is not enough: a child that skipped its row ends with 0 too, so its output must
    // also show a tool tip.
    QVERIFY2(output.contains("tool tip:"), output.constData());
}
