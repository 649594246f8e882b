#include "SessionGuard.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Where libdbus itself looks when no address is given: the user's bus of a
// systemd or elogind session.
bool runtimeBusExists()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat status {};
    return ::stat((runtime + "/bus").constData(), &status) == 0 && S_ISSOCK(status.st_mode);
}

void keepSessionBusFromAutolaunching()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || runtimeBusExists())
        return;
    // An address that names no transport: libdbus fails to connect, and
    // autolaunches nothing, since an address was given.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Qt takes a TMPDIR that names no folder for the root folder's name.
void keepTempFolderReal()
{
    const QByteArray temp = qgetenv("TMPDIR");
    if (!temp.isEmpty() && !QFileInfo(QFile::decodeName(temp)).isDir())
        qunsetenv("TMPDIR");
}

} // namespace

SessionGuard::SessionGuard()
{
    keepSessionBusFromAutolaunching();
    keepTempFolderReal();
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // Made with mode 0700 and owned by the user, as Qt wants a runtime
    // folder; Qt then makes none of its own.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/sorvane-runtime-XXXXXX"));
    if (!folder->isValid())
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    m_runtimeFolder = std::move(folder);
}

SessionGuard::~SessionGuard()
{
    if (m_runtimeFolder)
        qunsetenv("XDG_RUNTIME_DIR");
}

void SessionGuard::undo()
{
    if (m_runtimeFolder)
        m_runtimeFolder->remove();
}
