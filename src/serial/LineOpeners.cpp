/*
 * Finds the processes that have a device open by comparing the link targets in /proc/PID/fd with
 * its path, byte for byte; a path that is itself a link would match nothing. otherOpener() and
 * otherOpeners() share one walk through /proc and differ in whether they stop at the first find.
 * holdsDevice() looks at one process and makes no exception for the master of a pseudo-terminal.
 * Processes whose descriptors can't be listed are passed over, so an empty answer means that none
 * was seen.
 */
#include "LineOpeners.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The descriptor's target, as "/dev/pts/3"; empty where it cannot be read.
QByteArrayView linkTarget(int folder, const char* name, char (&buffer)[256])
{
    const ssize_t length = ::readlinkat(folder, name, buffer, sizeof buffer);
    // readlinkat() cuts a long target without saying so, hence a full buffer counts as unreadable.
    // The view returned points into the caller's buffer and holds until the next call fills it.
    if (length <= 0 || length == ssize_t(sizeof buffer))
        return {};
    return QByteArrayView(buffer, length);
}

// The number of the pseudo-terminal whose master this descriptor is, from
// its "tty-index:" line; -1 if it is none.
int masterIndex(int fdinfo, const char* name)
{
    const int file = ::openat(fdinfo, name, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    // One byte is kept back for the terminating zero that strstr() and atoi() need.
    char text[1024];
    const ssize_t length = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (length <= 0)
        return -1;
    text[length] = '\0';
    const char* line = std::strstr(text, "tty-index:");
    // atoi() skips the blank after the colon, so "tty-index:", a tab and "3" give 3.
    return line ? std::atoi(line + std::strlen("tty-index:")) : -1;
}

// A descriptor on the Unix98 multiplexer is a pseudo-terminal's master.
bool isMultiplexer(QByteArrayView target)
{
    return target == "/dev/ptmx" || target == "/dev/pts/ptmx";
}

class Folder {
public:
    // Takes over the descriptor: closedir() closes it later, or the body does at once when
    // fdopendir() fails. A negative descriptor is allowed and leaves the folder not open.
    explicit Folder(int descriptor) : m_dir(descriptor >= 0 ? ::fdopendir(descriptor) : nullptr)
    {
        if (descriptor >= 0 && !m_dir)
            ::close(descriptor);
    }
    ~Folder()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    // A copy would close the same directory twice.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    // May be called only while isOpen(); the descriptor still belongs to the folder and must not
    // be closed by the caller.
    int descriptor() const { return ::dirfd(m_dir); }
    const dirent* next() { return ::readdir(m_dir); }

private:
    DIR* m_dir = nullptr;
};

bool isNumber(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

} // namespace

namespace {

// Calls `found` with each process other than `self` that has the device open,
// until it answers false.
template <class Found>
void forEachOpener(const QByteArray& device, qint64 self, const std::atomic<bool>& cancelled,
                   Found found)
{
    // The far end of /dev/pts/N is the master whose tty-index is N.
    int ptsIndex = -1;
    // "/dev/pts/3" gives 3. Any other device, and a name there that is no number, leaves -1, which
    // turns off the search for the far end.
    if (device.startsWith("/dev/pts/")) {
        bool ok = false;
        ptsIndex = device.mid(9).toInt(&ok);
        if (!ok)
            ptsIndex = -1;
    }
    Folder proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc.isOpen())
        return;
    while (const dirent* entry = proc.next()) {
        if (cancelled.load(std::memory_order_relaxed))
            return;
        // /proc also holds entries such as "self" and "meminfo"; only the numbers are processes.
        if (!isNumber(entry->d_name))
            continue;
        const qint64 pid = std::atoll(entry->d_name);
        if (pid == self)
            continue;
        char path[320];
        std::snprintf(path, sizeof path, "%s/fd", entry->d_name);
        Folder fds(::openat(proc.descriptor(), path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // The process may have ended since it was listed, or may belong to another user.
        if (!fds.isOpen())
            continue;
        bool holdsDevice = false;
        bool holdsFarEnd = false;
        char buffer[256];
        int seen = 0;
        while (const dirent* fd = fds.next()) {
            if (fd->d_name[0] == '.')
                continue;
            // A process may hold many thousands: a cancel need not wait for them.
            if (++seen % 256 == 0 && cancelled.load(std::memory_order_relaxed))
                return;
            const QByteArrayView target = linkTarget(fds.descriptor(), fd->d_name, buffer);
            if (target == device) {
                holdsDevice = true;
            } else if (ptsIndex >= 0 && !holdsFarEnd && isMultiplexer(target)) {
                // The path can be reused, because the fd folder is already open by now.
                std::snprintf(path, sizeof path, "%s/fdinfo", entry->d_name);
                const int fdinfo =
                    ::openat(proc.descriptor(), path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (fdinfo >= 0) {
                    // An entry in fdinfo has the same name as its descriptor in fd, so this reads
                    // about the very descriptor just matched.
                    holdsFarEnd = masterIndex(fdinfo, fd->d_name) == ptsIndex;
                    ::close(fdinfo);
                }
            }
            // On a pseudo-terminal the search goes on, since the master may come after the device
            // end: with 3 on /dev/pts/5 and 4 on its master, stopping at 3 would report the far
            // end as a reader.
            if (holdsDevice && ptsIndex < 0)
                break;
        }
        if (holdsDevice && !holdsFarEnd && !found(pid))
            return;
    }
}

} // namespace

std::optional<qint64> otherOpener(const QByteArray& device, qint64 self,
                                  const std::atomic<bool>& cancelled)
{
    std::optional<qint64> first;
    // Answering false ends the walk, so the first process found is kept.
    forEachOpener(device, self, cancelled, [&first](qint64 pid) {
        first = pid;
        return false;
    });
    // A cancel that comes after a find still discards it.
    return cancelled.load() ? std::nullopt : first;
}

std::vector<qint64> otherOpeners(const QByteArray& device, qint64 self,
                                 const std::atomic<bool>& cancelled)
{
    std::vector<qint64> all;
    forEachOpener(device, self, cancelled, [&all](qint64 pid) {
        all.push_back(pid);
        return true;
    });
    // After a cancel this holds what was found until then, so the caller must look at the flag to
    // know whether the list is complete.
    return all;
}

bool holdsDevice(qint64 pid, const QByteArray& device)
{
    // Even a PID of 20 characters needs just 30 bytes here, with the final zero.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/fd", static_cast<long long>(pid));
    Folder fds(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fds.isOpen())
        return false;
    char buffer[256];
    while (const dirent* fd = fds.next())
        if (fd->d_name[0] != '.' && linkTarget(fds.descriptor(), fd->d_name, buffer) == device)
            return true;
    return false;
}
