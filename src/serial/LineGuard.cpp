#include "LineGuard.h"

#include "PortList.h"

#include <cerrno>

#ifdef Q_OS_UNIX
#include "PortLock.h"

#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

PortFailure missingDevice()
{
    PortFailure failure{PortFailure::Kind::Missing};
    for (const PortRecord& port : inComOrder(machinePorts()))
        failure.machinePorts << port.path;
    return failure;
}

#ifdef Q_OS_UNIX

namespace {

// Whether the user is in the group, as primary or supplementary group, of
// however many groups they are in.
bool inGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int listed = ::getgroups(count, groups.data());
    for (int i = 0; i < listed; ++i)
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    return false;
}

QString userName()
{
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

// What the user can do about a refusal: who the device belongs to, and whether
// joining its group or mending its permissions would let them read it.
PortFailure noPermission(const QString& device)
{
    PortFailure failure{PortFailure::Kind::NoPermission};
    failure.user = userName();
    struct stat entry {};
    if (::stat(QFile::encodeName(device).constData(), &entry) != 0)
        return failure;
    const group* owner = ::getgrgid(entry.st_gid);
    failure.group = owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(entry.st_gid);
    failure.isOwner = entry.st_uid == ::geteuid();
    failure.inGroup = inGroup(entry.st_gid);
    failure.groupMayRead = (entry.st_mode & S_IRGRP) != 0;
    return failure;
}

bool mayRead(const QString& device)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(device).constData(), R_OK, AT_EACCESS) == 0;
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

std::optional<PortFailure> lockFailure(const QString& name)
{
    const LockFinding lock = checkLockFiles(name);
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
    return std::nullopt;
}

} // namespace

std::optional<PortFailure> LineGuard::refuseIfLocked() const
{
    return lockFailure(m_name);
}

std::optional<PortFailure> LineGuard::takeLine(qintptr handle) const
{
    const int descriptor = static_cast<int>(handle);
    // A device without flock() (EINVAL): the other checks stand.
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return heldBy(PortFailure::Kind::HeldByFlock, flockHolderOf(m_device));
    // A terminal program may hold the line with no lock at all; its bytes
    // and ours would be split between us. Root sees every such holder, an
    // ordinary user those of their own.
    if (const auto opener = openerOf(m_device))
        return heldBy(PortFailure::Kind::HeldOpen, opener);
    return std::nullopt;
}

PortFailure LineGuard::openFailure(const SerialLine::OpenError& error) const
{
    switch (error.systemError) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return missingDevice();
    case EACCES:
    case EPERM: return noPermission(m_device);
    case EBUSY:
        // Another program's exclusive open keeps an ordinary user out.
        return heldBy(PortFailure::Kind::HeldExclusive, openerOf(m_device));
    default: break;
    }
    if (error.kind == QSerialPort::DeviceNotFoundError)
        return missingDevice();
    if (error.kind == QSerialPort::PermissionError) {
        // Without the system's word: a lock file taken since our look, or
        // the device's permissions.
        if (const auto lock = lockFailure(m_name))
            return *lock;
        if (!mayRead(m_device))
            return noPermission(m_device);
    }
    PortFailure failure{PortFailure::Kind::Other};
    failure.systemError = error.systemError;
    failure.portError = error.kind;
    return failure;
}

#else // the port's own checks are all there is

std::optional<PortFailure> LineGuard::refuseIfLocked() const
{
    return std::nullopt;
}

std::optional<PortFailure> LineGuard::takeLine(qintptr) const
{
    return std::nullopt;
}

PortFailure LineGuard::openFailure(const SerialLine::OpenError& error) const
{
    if (error.kind == QSerialPort::DeviceNotFoundError)
        return missingDevice();
    PortFailure failure{PortFailure::Kind::Other};
    failure.systemError = error.systemError;
    failure.portError = error.kind;
    return failure;
}
#endif
