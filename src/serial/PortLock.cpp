/*
 * Finds out who holds a serial line without opening it, from lock files and from the system's list
 * of flock() locks. checkLockFiles() tries the device's lock names in each folder, reads them with
 * readLockFile() and parses them with parseLockFile(); it deletes stale locks on the way and stops
 * at the first finding it must report. flockHolderOf() looks the device up in /proc/locks, and
 * programOf() turns a PID into a name.
 */
#include "PortLock.h"

#include "DeviceNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

std::optional<qint64> positiveNumber(QByteArrayView text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Zero and negative numbers are refused: kill() would take them for process groups, not for
    // one process.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

bool isAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only tests for the process. EPERM means that it exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

std::optional<LockOwner> parseLockFile(const QByteArray& content)
{
    const QList<QByteArray> lines = content.split('\n');
    if (const auto pid = positiveNumber(lines.value(0))) {
        LockOwner owner{*pid, {}, {}};
        owner.program = QString::fromUtf8(lines.value(1).trimmed());
        owner.host = QString::fromUtf8(lines.value(2).trimmed());
        return owner;
    }
    // Four bytes that are no number as text are taken as a binary PID in this machine's byte
    // order. Text is tried first, so "123" with a line end, also four bytes, is PID 123.
    if (content.size() == 4) {
        qint32 pid = 0;
        std::memcpy(&pid, content.constData(), sizeof pid);
        if (pid > 0)
            return LockOwner{pid, {}, {}};
    }
    return std::nullopt;
}

QString lockFileName(const QString& device)
{
    QString path = device;
    if (path.startsWith(QLatin1String("/dev/")))
        path.remove(0, 5);
    // The path below /dev stays in the name: /dev/serial/by-id/x gives LCK..serial_by-id_x.
    return QStringLiteral("LCK..") + path.replace(QLatin1Char('/'), QLatin1Char('_'));
}

QStringList lockFileNames(const QString& device, const QString& target)
{
    // Programs may lock the link or the device it leads to. For /dev/modem leading to /dev/ttyS0
    // this gives LCK..modem and LCK..ttyS0, the latter once.
    QStringList names{lockFileName(device), lockFileName(target),
                      QStringLiteral("LCK..") + QFileInfo(target).fileName()};
    names.removeDuplicates();
    return names;
}

std::optional<qint64> flockHolder(const QByteArray& procLocks, unsigned major, unsigned minor,
                                  quint64 inode)
{
    // "1: FLOCK  ADVISORY  WRITE 4242 00:1b:5 0 EOF"
    const QByteArray file = QByteArray::number(major, 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor, 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(inode);
    for (const QByteArray& line : procLocks.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A process still waiting for a lock has "->" in the second field, so it is not taken for
        // the holder.
        if (fields.size() < 6 || fields[1] != "FLOCK")
            continue;
        if (fields[5] == file)
            return positiveNumber(fields[4]);
    }
    return std::nullopt;
}

namespace {

enum class Read { Absent, Content, NotAFile, Unreadable };

// A lock file's content, read only if it is a regular file, without
// following a link and without ever blocking.
Read readLockFile(const QString& path, QByteArray& content, int& fileType)
{
    const QByteArray name = deviceNameBytes(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0)
        return errno == ENOENT ? Read::Absent : Read::Unreadable;
    fileType = int(entry.st_mode & S_IFMT);
    if (!S_ISREG(entry.st_mode))
        return Read::NotAFile;
    const int file =
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    // The entry may have changed since lstat(): gone now, it is absent; a link now, O_NOFOLLOW
    // makes the open fail with ELOOP.
    if (file < 0) {
        if (errno == ENOENT)
            return Read::Absent;
        if (errno == ELOOP) {
            fileType = int(S_IFLNK);
            return Read::NotAFile;
        }
        return Read::Unreadable;
    }
    // Put in its place since we looked: what stands there now counts.
    struct stat opened {};
    if (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        fileType = int(opened.st_mode & S_IFMT);
        ::close(file);
        return Read::NotAFile;
    }
    char buffer[512];
    const ssize_t length = ::read(file, buffer, sizeof buffer);
    ::close(file);
    // A failed read gives empty content, which checkLockFiles() counts as held.
    content = QByteArray(buffer, qMax<ssize_t>(length, 0));
    return Read::Content;
}

} // namespace

LockFinding checkLockFiles(const QString& device, const QStringList& lockFolders)
{
    // Folders are compared by their real paths, so two names of one folder are scanned once; a
    // folder that does not exist drops out.
    QStringList folders;
    for (const QString& folder : lockFolders) {
        const QString path = QFileInfo(folder).canonicalFilePath();
        if (!path.isEmpty() && !folders.contains(path))
            folders << path;
    }
    const QStringList names = lockFileNames(device, realDevicePath(device));
    const QString host = QSysInfo::machineHostName();
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            const QString path = folder + QLatin1Char('/') + name;
            QByteArray content;
            int fileType = 0;
            const Read read = readLockFile(path, content, fileType);
            if (read == Read::Absent || read == Read::Unreadable)
                continue;
            if (read == Read::NotAFile)
                return {LockFinding::State::NotAFile, path, {}, fileType};
            // Made, not yet written: its program is taking the line now.
            if (content.isEmpty())
                return {LockFinding::State::Held, path, {}, 0};
            const auto owner = parseLockFile(content);
            const bool ours = owner && owner->pid == self;
            // A lock of another machine (a shared lock folder) cannot be
            // checked here: it holds.
            if (owner && !ours &&
                (isAlive(owner->pid) || (!owner->host.isEmpty() && owner->host != host)))
                return {LockFinding::State::Held, path, *owner, 0};
            // What gets here has our own PID, an ended process with no other host named, or
            // content that names no process. A file that somebody else removed first is as good as
            // removed, and the scan goes on.
            if (::unlink(deviceNameBytes(path).constData()) != 0 && errno != ENOENT)
                return {LockFinding::State::StaleKept, path, owner.value_or(LockOwner{}), 0};
        }
    }
    return {};
}

std::optional<qint64> flockHolderOf(const QString& device)
{
    struct stat entry {};
    if (::stat(deviceNameBytes(device).constData(), &entry) != 0)
        return std::nullopt;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return std::nullopt;
    // /proc/locks names a file by its file system and inode, hence st_dev and not the device's own
    // st_rdev.
    return flockHolder(locks.readAll(), ::major(entry.st_dev), ::minor(entry.st_dev), entry.st_ino);
}

QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // The kernel keeps at most 15 characters of this name, so a longer one comes back cut.
    return QString::fromLocal8Bit(comm.readAll().trimmed());
}
