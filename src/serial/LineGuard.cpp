#include "LineGuard.h"

#include "PortList.h"

#ifdef Q_OS_UNIX
#include "PortLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

PortFailure missingDevice()
{
    PortFailure failure{PortFailure::Kind::Missing};
    for (const PortRecord& port : inComOrder(machinePorts()))
        failure.machinePorts << port.path;
    return failure;
}

PortFailure LineGuard::openFailure(QSerialPort::SerialPortError error) const
{
    if (error == QSerialPort::DeviceNotFoundError)
        return missingDevice();
    PortFailure failure{PortFailure::Kind::Other};
    failure.portError = error;
    return failure;
}

#ifdef Q_OS_UNIX

namespace {

// Who the device belongs to, as far as what the user can do about a refusal:
// its group, and whether the user owns it or is in that group already (then
// joining the group mends nothing).
struct Belonging {
    QString group;
    bool owner = false;
    bool member = false;
};

Belonging belongingOf(const QString& device)
{
    struct stat entry {};
    if (::stat(QFile::encodeName(device).constData(), &entry) != 0)
        return {};
    const group* owner = ::getgrgid(entry.st_gid);
    Belonging belonging;
    belonging.group =
        owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(entry.st_gid);
    belonging.owner = entry.st_uid == ::geteuid();
    belonging.member = entry.st_gid == ::getegid();
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i)
        belonging.member = belonging.member || groups[i] == entry.st_gid;
    return belonging;
}

QString userName()
{
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

PortFailure heldBy(PortFailure::Kind kind, std::optional<qint64> pid)
{
    PortFailure failure{kind};
    if (pid) {
        failure.holderPid = *pid;
        failure.holder = programOf(*pid);
    }
    return failure;
}

} // namespace

LineGuard::~LineGuard()
{
    if (m_probe >= 0)
        ::close(m_probe);
}

std::optional<PortFailure> LineGuard::checkBefore()
{
    m_probe = ::open(QFile::encodeName(m_device).constData(),
                     O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const int openError = m_probe < 0 ? errno : 0;
    if (openError != 0 && openError != EBUSY)
        return failureFromErrno(openError);

    const LockFinding lock = checkLockFiles(m_device);
    if (lock.state == LockFinding::State::Held) {
        PortFailure failure{PortFailure::Kind::HeldByLock};
        failure.lockFile = lock.file;
        failure.holderPid = lock.owner.pid;
        failure.holder =
            lock.owner.program.isEmpty() ? programOf(lock.owner.pid) : lock.owner.program;
        return failure;
    }
    if (lock.state == LockFinding::State::StaleKept) {
        PortFailure failure{PortFailure::Kind::StaleLock};
        failure.lockFile = lock.file;
        return failure;
    }

    // Another program's exclusive open keeps an ordinary user out (EBUSY);
    // root gets in regardless, so we ask the line itself. A pseudo-terminal
    // keeps the flag after its holder has gone, for as long as its far end
    // is open: busy only while someone has the device open.
    if (openError == EBUSY)
        return heldBy(PortFailure::Kind::HeldOpen, openerOf(m_device));
#ifdef TIOCGEXCL
    int exclusive = 0;
    if (m_probe >= 0 && ::ioctl(m_probe, TIOCGEXCL, &exclusive) == 0 && exclusive != 0)
        if (const auto opener = openerOf(m_device))
            return heldBy(PortFailure::Kind::HeldOpen, opener);
#endif
    return std::nullopt;
}

std::optional<PortFailure> LineGuard::takeLine(QSerialPort& port)
{
    if (::flock(port.handle(), LOCK_EX | LOCK_NB) == 0)
        return std::nullopt;
    if (errno != EWOULDBLOCK)
        return std::nullopt; // a device without flock(): the other checks stand
    return heldBy(PortFailure::Kind::HeldByFlock, flockHolderOf(m_device));
}

PortFailure LineGuard::failureFromErrno(int error) const
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return missingDevice();
    case EACCES:
    case EPERM: {
        PortFailure failure{PortFailure::Kind::NoPermission};
        const Belonging belonging = belongingOf(m_device);
        failure.group = belonging.group;
        failure.isOwner = belonging.owner;
        failure.inGroup = belonging.member;
        failure.user = userName();
        return failure;
    }
    default: {
        PortFailure failure{PortFailure::Kind::Other};
        failure.systemError = error;
        return failure;
    }
    }
}

#else // the port's own checks are all there is

LineGuard::~LineGuard() = default;

std::optional<PortFailure> LineGuard::checkBefore()
{
    return std::nullopt;
}

std::optional<PortFailure> LineGuard::takeLine(QSerialPort&)
{
    return std::nullopt;
}
#endif
