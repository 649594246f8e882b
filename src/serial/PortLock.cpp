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
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The lock folder, and the others where Qt Serial Port puts its lock file
// when that one is not writable.
constexpr const char* kLockFolders[] = {
    "/run/lock",       "/var/lock",         "/etc/locks", "/var/spool/locks",
    "/var/spool/uucp", "/var/lock/lockdev", "/tmp",       "/var/tmp"};

std::optional<qint64> positiveNumber(QByteArrayView text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

bool isAlive(qint64 pid)
{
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
    if (content.size() == 4) {
        qint32 pid = 0;
        std::memcpy(&pid, content.constData(), sizeof pid);
        if (pid > 0)
            return LockOwner{pid, {}, {}};
    }
    return std::nullopt;
}

QStringList lockFileNames(const QString& device, const QString& target)
{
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
        if (fields.size() < 6 || fields[1] != "FLOCK")
            continue;
        if (fields[5] == file)
            return positiveNumber(fields[4]);
    }
    return std::nullopt;
}

LockFinding checkLockFiles(const QString& device)
{
    QStringList folders;
    for (const char* folder : kLockFolders) {
        const QString path = QFileInfo(QString::fromLatin1(folder)).canonicalFilePath();
        if (!path.isEmpty() && !folders.contains(path))
            folders << path;
    }
    const QStringList names = lockFileNames(device, realDevicePath(device));
    const QString host = QSysInfo::machineHostName();
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            const QString path = folder + QLatin1Char('/') + name;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const auto owner = parseLockFile(file.read(512));
            file.close();
            // A lock of another machine (a shared lock folder) cannot be
            // checked here: it holds.
            if (owner && (isAlive(owner->pid) || (!owner->host.isEmpty() && owner->host != host)))
                return {LockFinding::State::Held, path, *owner};
            if (!QFile::remove(path) && QFileInfo::exists(path))
                return {LockFinding::State::StaleKept, path, owner.value_or(LockOwner{})};
        }
    }
    return {};
}

std::optional<qint64> flockHolderOf(const QString& device)
{
    struct stat entry {};
    if (::stat(QFile::encodeName(device).constData(), &entry) != 0)
        return std::nullopt;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return std::nullopt;
    return flockHolder(locks.readAll(), ::major(entry.st_dev), ::minor(entry.st_dev), entry.st_ino);
}

std::optional<qint64> openerOf(const QString& device)
{
    const QString wanted = realDevicePath(device);
    const qint64 self = QCoreApplication::applicationPid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto pid = positiveNumber(entry.toLatin1());
        if (!pid || *pid == self)
            continue;
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == wanted)
                return pid;
    }
    return std::nullopt;
}

QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll().trimmed());
}
