#include "AppendFile.h"

#include "PortLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

// The kernel's own bound on the links that one path may pass through.
constexpr int kMaxLinks = 40;

RecordFailure refused(const QString& path, int error)
{
    return RecordFailure::ofSystem(RecordFailure::Stage::Open, path, error);
}

RecordFailure refused(const QString& path, RecordFailure::Refusal refusal)
{
    RecordFailure failure;
    failure.path = path;
    failure.refusal = refusal;
    return failure;
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

int retried(auto call)
{
    int result = -1;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

Descriptor folderAt(int at, const char* name)
{
    return Descriptor(
        retried([&] { return ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }));
}

// What the kernel's protected_symlinks forbids, whatever the machine's
// setting: following a link in a folder that everybody may write and only
// owners may empty (/tmp), when the link belongs neither to the folder's
// owner nor to the user who follows it. Such a link may have been planted to
// make the program write somewhere the planter may not.
bool isPlanted(int folder, const struct stat& link)
{
    struct stat place {};
    if (::fstat(folder, &place) != 0)
        return true;
    return (place.st_mode & S_ISVTX) && (place.st_mode & S_IWOTH) && link.st_uid != place.st_uid &&
           link.st_uid != ::geteuid();
}

// The links in /proc (/dev/fd/N, /proc/self/fd/N) are the kernel's names for
// open files, and only the kernel can follow them.
bool isKernelsFolder(int folder)
{
    struct statfs system {};
    return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

QList<QByteArray> partsOf(const QByteArray& path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    return parts;
}

// A name in a folder as the path reached it, to be shown to the user.
QString within(const QString& folder, const QByteArray& name)
{
    return folder.isEmpty() ? QFile::decodeName(name)
                            : QDir::cleanPath(folder + u'/' + QFile::decodeName(name));
}

bool isRecordable(mode_t mode)
{
    return S_ISREG(mode) || S_ISFIFO(mode);
}

// The record itself, the last name of its path: a regular file is opened to
// be read back too (its last byte), a FIFO must have a reader already.
std::variant<AppendTarget, RecordFailure> openLast(int folder, const QByteArray& name,
                                                   const QString& path, bool follow)
{
    struct stat entry {};
    const bool exists =
        ::fstatat(folder, name.constData(), &entry, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(entry.st_mode))
        return refused(path, EISDIR);
    // A device is never opened: opening a serial line alone changes it.
    if (exists && !isRecordable(entry.st_mode)) {
        RecordFailure failure = refused(path, RecordFailure::Refusal::NotAFile);
        failure.fileType = int(entry.st_mode & S_IFMT);
        return failure;
    }
    const int base = O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW) |
                     (exists ? 0 : O_CREAT);
    const bool regular = !exists || S_ISREG(entry.st_mode);
    Descriptor fd(retried([&] {
        return ::openat(folder, name.constData(), base | (regular ? O_RDWR : O_WRONLY), 0644);
    }));
    bool readable = regular;
    if (fd.get() < 0 && regular && errno == EACCES) { // may write, not read: no look back
        readable = false;
        fd = Descriptor(
            retried([&] { return ::openat(folder, name.constData(), base | O_WRONLY, 0644); }));
    }
    if (fd.get() < 0) {
        if (errno == ENXIO && exists && S_ISFIFO(entry.st_mode))
            return refused(path, RecordFailure::Refusal::NoReader);
        return refused(path, errno);
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return refused(path, errno);
    if (!isRecordable(opened.st_mode)) {
        RecordFailure failure = refused(path, RecordFailure::Refusal::NotAFile);
        failure.fileType = int(opened.st_mode & S_IFMT);
        return failure;
    }
    return AppendTarget{fd.release(),
                        S_ISREG(opened.st_mode) ? AppendTarget::Kind::File
                                                : AppendTarget::Kind::Stream,
                        true, readable && S_ISREG(opened.st_mode)};
}

} // namespace

// The path is walked one name at a time, each looked at before it is
// followed, and opened without following a link (O_NOFOLLOW): a link that
// appears between the look and the open is looked at again, not followed.
std::variant<AppendTarget, RecordFailure> openForAppending(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    QList<QByteArray> parts = partsOf(bytes);
    QString reached = bytes.startsWith('/') ? QStringLiteral("/") : QString();
    Descriptor folder = folderAt(AT_FDCWD, bytes.startsWith('/') ? "/" : ".");
    if (folder.get() < 0)
        return refused(path, errno);
    if (parts.isEmpty())
        return refused(path, EISDIR);
    int links = 0;
    while (!parts.isEmpty()) {
        const QByteArray name = parts.takeFirst();
        const bool last = parts.isEmpty();
        struct stat entry {};
        const bool missing =
            ::fstatat(folder.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0;
        if (missing && (errno != ENOENT || !last))
            return refused(path, errno);
        if (!missing && S_ISLNK(entry.st_mode)) {
            if (++links > kMaxLinks)
                return refused(path, ELOOP);
            const QString link = within(reached, name);
            if (isPlanted(folder.get(), entry)) {
                RecordFailure failure = refused(path, RecordFailure::Refusal::PlantedLink);
                failure.link = link;
                return failure;
            }
            if (isKernelsFolder(folder.get())) {
                if (last)
                    return openLast(folder.get(), name, path, true);
                Descriptor next(retried([&] {
                    return ::openat(folder.get(), name.constData(),
                                    O_PATH | O_DIRECTORY | O_CLOEXEC);
                }));
                if (next.get() < 0)
                    return refused(path, errno);
                folder = std::move(next);
                reached = link;
                continue;
            }
            QByteArray target(PATH_MAX, '\0');
            const ssize_t size =
                ::readlinkat(folder.get(), name.constData(), target.data(), size_t(target.size()));
            if (size < 0)
                return refused(path, errno);
            target.truncate(size);
            parts = partsOf(target) + parts;
            if (target.startsWith('/')) {
                folder = folderAt(AT_FDCWD, "/");
                reached = QStringLiteral("/");
            } else if (partsOf(target).isEmpty()) {
                return refused(path, ENOENT);
            }
            if (folder.get() < 0)
                return refused(path, errno);
            continue;
        }
        if (last) {
            auto opened = openLast(folder.get(), name, path, false);
            const auto* failure = std::get_if<RecordFailure>(&opened);
            if (failure && failure->systemError == ELOOP && ++links <= kMaxLinks) {
                parts.prepend(name); // a link came meanwhile: looked at again
                continue;
            }
            return opened;
        }
        if (!S_ISDIR(entry.st_mode))
            return refused(path, ENOTDIR);
        Descriptor next = folderAt(folder.get(), name.constData());
        if (next.get() < 0) {
            if (errno == ELOOP && ++links <= kMaxLinks) {
                parts.prepend(name);
                continue;
            }
            return refused(path, errno);
        }
        folder = std::move(next);
        reached = within(reached, name);
    }
    return refused(path, ENOENT);
}

// Standard output is the starter's choice, a terminal included (the default
// of a program without a window started from one). A pipe or a terminal is
// opened again through /proc, so that not blocking is ours alone and the
// shell's own terminal is left as it was.
std::variant<AppendTarget, RecordFailure> openStandardOutput()
{
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0)
        return refused(QStringLiteral("-"), errno);
    if (S_ISREG(status.st_mode)) {
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        return AppendTarget{STDOUT_FILENO, AppendTarget::Kind::File, false,
                            flags >= 0 && (flags & O_ACCMODE) == O_RDWR};
    }
    if (S_ISSOCK(status.st_mode))
        return AppendTarget{STDOUT_FILENO, AppendTarget::Kind::Socket, false, false};
    const int again = reopenWithoutWaiting(STDOUT_FILENO);
    if (again >= 0)
        return AppendTarget{again, AppendTarget::Kind::Stream, true, false};
    // Without /proc: standard output itself, given its flags back at the end.
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0 || ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) != 0)
        return refused(QStringLiteral("-"), errno);
    return AppendTarget{STDOUT_FILENO, AppendTarget::Kind::Stream, false, false, flags};
}

int reopenWithoutWaiting(int fd)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    return retried([&] {
        return ::open(link.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
}

void closeTarget(const AppendTarget& target)
{
    if (target.restoreFlags >= 0)
        ::fcntl(target.fd, F_SETFL, target.restoreFlags);
    if (target.owned && target.fd >= 0)
        ::close(target.fd);
}

std::optional<RecordFailure> holdForRecording(const AppendTarget& target, const QString& path)
{
    if (retried([&] { return ::flock(target.fd, LOCK_EX | LOCK_NB); }) == 0)
        return std::nullopt;
    if (errno != EWOULDBLOCK)
        return std::nullopt; // a file system without locks: recorded unheld, as before
    RecordFailure failure = refused(path, RecordFailure::Refusal::Held);
    struct stat status {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (::fstat(target.fd, &status) == 0 && locks.open(QIODevice::ReadOnly))
        if (const auto pid = flockHolder(locks.readAll(), ::major(status.st_dev),
                                         ::minor(status.st_dev), status.st_ino)) {
            failure.holderPid = *pid;
            failure.holder = programOf(*pid);
        }
    return failure;
}

qint64 sizeOf(const AppendTarget& target)
{
    struct stat status {};
    return ::fstat(target.fd, &status) == 0 && S_ISREG(status.st_mode) ? qint64(status.st_size)
                                                                       : -1;
}

bool endsWithLineEnd(const AppendTarget& target)
{
    const qint64 size = sizeOf(target);
    char last = '\n';
    if (size <= 0 || !target.readable)
        return true;
    return ::pread(target.fd, &last, 1, off_t(size - 1)) != 1 || last == '\n';
}

void cutBackTo(const AppendTarget& target, qint64 size)
{
    if (size >= 0)
        retried([&] { return ::ftruncate(target.fd, off_t(size)); });
}

qint64 writeSome(const AppendTarget& target, QByteArrayView bytes)
{
    ssize_t written = -1;
    do
        written =
            target.kind == AppendTarget::Kind::Socket
                ? ::send(target.fd, bytes.data(), size_t(bytes.size()), MSG_DONTWAIT | MSG_NOSIGNAL)
                : ::write(target.fd, bytes.data(), size_t(bytes.size()));
    while (written < 0 && errno == EINTR);
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    return written;
}

bool waitWritable(const AppendTarget& target, int timeoutMs)
{
    pollfd watched{target.fd, POLLOUT, 0};
    return retried([&] { return ::poll(&watched, 1, timeoutMs); }) > 0;
}

bool stillNamedBy(const QString& path, const AppendTarget& target)
{
    struct stat named {
    }, held{};
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           ::fstat(target.fd, &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

void outliveGoneReaders()
{
    std::signal(SIGPIPE, SIG_IGN);
}
