#include "SessionBus.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)

#include <QByteArray>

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

} // namespace

void keepSessionBusFromAutolaunching()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || runtimeBusExists())
        return;
    // An address that names no transport: libdbus fails to connect, and
    // autolaunches nothing, since an address was given.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

#else

void keepSessionBusFromAutolaunching() {}

#endif
