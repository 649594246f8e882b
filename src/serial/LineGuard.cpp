/*
 * Finds out whether a device may be read as a serial line and turns each obstacle into a
 * PortFailure; an empty optional means that nothing stands in the way. check() comes first and
 * works on paths alone, take() then opens the line and claims it, and openFailure() explains a
 * later refusal by the port itself. The console, the list of terminals and the read permission are
 * looked at in check() only, so take() can't stand in for it. Lock files are read in both, because
 * another program may leave one between the two calls.
 */
#include "LineGuard.h"

#include "DeviceNames.h"
#include "KernelConsole.h"
#include "OpenFailure.h"
#include "PortList.h"
#include "PortLock.h"
#include "TtyDrivers.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

namespace {

// Whether the user is in the group, as primary or supplementary group, of
// however many groups they are in.
bool inGroup(gid_t group)
{
    // getgroups() need not list the effective group, so it is compared on its own.
    if (group == ::getegid())
        return true;
    // With a size of 0 getgroups() only counts, which gives the vector its length.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    // This is -1 on failure, for instance when the user's groups have grown since the count; the
    // loop then doesn't run and the answer is false.
    const int listed = ::getgroups(count, groups.data());
    for (int i = 0; i < listed; ++i)
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    return false;
}

QString userName()
{
    // The entry lies in storage that the C library reuses, so the name is copied out at once. A
    // user without an entry gets an empty name.
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

// The groups that systems give their serial lines to.
constexpr const char* kSerialGroups[] = {"dialout", "uucp", "tty", "serial"};

bool isSerialGroup(const QString& name)
{
    for (const char* group : kSerialGroups)
        if (name == QLatin1String(group))
            return true;
    return false;
}

// What the user can do about a refusal: who the device belongs to, and whether
// joining its group, mending its permissions or a rule that gives it to the
// serial lines' group would let them read it.
PortFailure noPermission(const QString& device)
{
    PortFailure::NoPermission denied;
    denied.user = userName();
    denied.file = realDevicePath(device);
    // The first of these groups that exists on the machine is taken, so with both "dialout" and
    // "tty" present it is "dialout".
    for (const char* name : kSerialGroups) {
        if (const group* serial = ::getgrnam(name)) {
            denied.lineGroup = QString::fromLocal8Bit(serial->gr_name);
            denied.inLineGroup = inGroup(serial->gr_gid);
            break;
        }
    }
    struct stat entry {};
    // Without the entry only the user, the file and the line group are filled in; the rest keeps
    // its defaults.
    if (::stat(deviceNameBytes(device).constData(), &entry) != 0)
        return denied;
    const group* owner = ::getgrgid(entry.st_gid);
    // A group without a name is shown by its number, such as "986", and is never counted as a
    // serial group.
    denied.group = owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(entry.st_gid);
    denied.serialGroup = owner && isSerialGroup(denied.group);
    denied.isOwner = entry.st_uid == ::geteuid();
    denied.inGroup = inGroup(entry.st_gid);
    denied.groupMayRead = (entry.st_mode & S_IRGRP) != 0;
    return denied;
}

bool mayRead(const QString& device)
{
    // AT_EACCESS asks for the effective user and group, which an open would go by; without it the
    // real ones would be tested.
    return ::faccessat(AT_FDCWD, deviceNameBytes(device).constData(), R_OK, AT_EACCESS) == 0;
}

// Expects the type bits alone: a mode must be masked with S_IFMT first, or the permission bits
// keep it from matching any case.
PortFailure::Entry entryOf(int fileType)
{
    switch (fileType) {
    case S_IFREG: return PortFailure::Entry::File;
    case S_IFDIR: return PortFailure::Entry::Folder;
    case S_IFIFO: return PortFailure::Entry::Fifo;
    case S_IFLNK: return PortFailure::Entry::Link;
    case S_IFSOCK: return PortFailure::Entry::Socket;
    case S_IFCHR:
    case S_IFBLK: return PortFailure::Entry::Device;
    default: return PortFailure::Entry::Unknown;
    }
}

PortFailure notSerial(PortFailure::Entry entry)
{
    return PortFailure::NotSerial{entry};
}

std::optional<PortFailure> lockFailure(const QString& name, const QStringList& folders)
{
    const LockFinding lock = checkLockFiles(name, folders);
    switch (lock.state) {
    case LockFinding::State::Free: return std::nullopt;
    case LockFinding::State::Held: {
        PortFailure::HeldByLock held;
        held.holder.pid = lock.owner.pid;
        held.lockFile = lock.file;
        // A process is looked up only when the lock names a positive PID, and the program's name
        // found with the lock goes before the one looked up.
        if (lock.owner.pid > 0)
            held.holder.program =
                lock.owner.program.isEmpty() ? programOf(lock.owner.pid) : lock.owner.program;
        return held;
    }
    case LockFinding::State::StaleKept: return PortFailure::StaleLock{lock.file};
    case LockFinding::State::NotAFile:
        return PortFailure::LockNotFile{lock.file, entryOf(lock.fileType)};
    }
    return std::nullopt;
}

// What the system's refusal to open the device means for the user.
std::optional<PortFailure> systemRefusal(int error, const QString& device)
{
    // An error not listed, EBUSY among them, gives nothing, and the callers must deal with it
    // themselves.
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return missingDevice();
    case EACCES:
    case EPERM: return noPermission(device);
    case ELOOP: return PortFailure::LinkLoop{};
    case ENAMETOOLONG: return PortFailure::NameTooLong{};
    case EMFILE:
    case ENFILE: return PortFailure::TooManyFiles{};
    case EISDIR: return notSerial(PortFailure::Entry::Folder);
    case ENOTTY: return notSerial(PortFailure::Entry::Device);
    default: return std::nullopt;
    }
}

} // namespace

std::optional<PortFailure> LineGuard::check() const
{
    // Not even opened: opening the console could change it.
    const QString console = consoleNameOf(m_name, kernelConsoles(m_places.consoleRoot));
    if (!console.isEmpty())
        return PortFailure::Console{console};
    const QByteArray device = deviceNameBytes(m_device);
    struct stat entry {};
    if (::stat(device.constData(), &entry) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (auto failure = systemRefusal(error, m_device))
            return failure;
        return PortFailure::Other{error, PortFailure::PortError::None};
    }
    if (!S_ISCHR(entry.st_mode))
        return notSerial(entryOf(int(entry.st_mode & S_IFMT)));
    // Where the kernel's list of terminals says nothing, the open tells.
    if (isTerminalDevice(::major(entry.st_rdev), ::minor(entry.st_rdev)) == false)
        return notSerial(PortFailure::Entry::Device);
    // Asked before the lock files, so a user who may not read the device hears of that even when a
    // lock exists too.
    if (!mayRead(m_device))
        return noPermission(m_device);
    if (auto failure = lockFailure(m_name, m_places.lockFolders))
        return failure;
    if (const auto holder = flockHolderOf(m_device))
        return PortFailure::HeldByFlock{holderOf(holder)};
    return std::nullopt;
}

LineGuard::Claim LineGuard::take() const
{
    HeldLine line = HeldLine::open(deviceNameBytes(m_device));
    if (!line.isOpen()) {
        // Must be read before the calls below, which may change errno.
        const int error = errno;
        if (error == EBUSY) {
            // Kept out by the exclusive flag of a program whose descriptors
            // we may not see.
            if (const auto holder = flockHolderOf(m_device))
                return {{}, PortFailure::HeldByFlock{holderOf(holder)}};
            return {{}, PortFailure::HeldExclusive{}};
        }
        if (auto failure = systemRefusal(error, m_device))
            return {{}, failure};
        return {{}, PortFailure::Other{error, PortFailure::PortError::None}};
    }
    // The open descriptor is examined, not the path, which may lead to something else since
    // check(). If fstat() fails, the zeroed entry has type 0 and is reported as Unknown.
    struct stat entry {};
    if (::fstat(line.descriptor(), &entry) != 0 || !S_ISCHR(entry.st_mode))
        return {{}, notSerial(entryOf(int(entry.st_mode & S_IFMT)))};
    // Only a terminal answers tcgetattr(). The settings themselves aren't used, and reading them
    // leaves the line as it was.
    termios settings{};
    if (::tcgetattr(line.descriptor(), &settings) != 0)
        return {{}, notSerial(PortFailure::Entry::Device)};
    // A device without flock() (EINVAL): the other checks stand.
    if (::flock(line.descriptor(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return {{}, PortFailure::HeldByFlock{holderOf(flockHolderOf(m_device))}};
    // A lock file taken since the check.
    if (auto failure = lockFailure(m_name, m_places.lockFolders))
        return {{}, failure};
    // The flock() belongs to the open file behind the descriptor, so the claim holds only as long
    // as the caller keeps this line open.
    return {std::move(line), std::nullopt};
}

PortFailure::Holder LineGuard::holderOf(std::optional<qint64> pid)
{
    if (!pid)
        return {};
    return {.program = programOf(*pid), .pid = *pid};
}

PortFailure LineGuard::openFailure(const SerialLine::OpenError& error) const
{
    // Comes before systemRefusal(), which has no case for EBUSY.
    if (error.systemError == EBUSY)
        return PortFailure::HeldExclusive{};
    // The system's error number is more exact than Qt's kind of error, so the kind counts only
    // when the number says nothing.
    if (auto failure = systemRefusal(error.systemError, m_device))
        return *failure;
    if (error.kind == QSerialPort::DeviceNotFoundError)
        return missingDevice();
    if (error.kind == QSerialPort::PermissionError) {
        // Without the system's word: a lock file taken since our look, or
        // the device's permissions.
        if (const auto lock = lockFailure(m_name, m_places.lockFolders))
            return *lock;
        // If the device turns out to be readable, the permission error has no known cause and goes
        // on to the general failure below.
        if (!mayRead(m_device))
            return noPermission(m_device);
    }
    return PortFailure::Other{error.systemError, portErrorOf(error.kind)};
}
