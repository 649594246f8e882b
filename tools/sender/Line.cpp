#include "Line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include <chrono>
#include <thread>
#include <utility>

namespace {

std::string reason(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// Whether the device end of our pseudo-terminal has been closed by everyone
// who had it open: the master then reads as hung up until someone opens it
// again.
bool hungUp(int master)
{
    pollfd fd{master, POLLOUT, 0};
    return ::poll(&fd, 1, 0) == 1 && (fd.revents & POLLHUP) != 0;
}

// 300 bit/s, 8 data bits, no parity, 1 stop bit, nothing translated, no flow
// control of either kind. On a pty master this sets the slave's settings.
bool setLine(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    settings.c_iflag &= ~(IXOFF | IXANY); // cfmakeraw leaves these
    settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    return ::cfsetispeed(&settings, B300) == 0 && ::cfsetospeed(&settings, B300) == 0 &&
           ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

std::optional<Line> Line::openDevice(const std::string& path, std::string& error)
{
    // O_NONBLOCK: neither the open nor a write may hang on a missing carrier
    // or a full line; send() waits with poll() instead.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = reason("cannot open " + path);
        return std::nullopt;
    }
    Line line(fd, path, false);
    if (!setLine(fd)) {
        error = reason("cannot set " + path + " to 300 bit/s 8N1 raw");
        return std::nullopt;
    }
    return line;
}

std::optional<Line> Line::openPty(std::string& error)
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = reason("cannot make a pseudo-terminal");
        return std::nullopt;
    }
    Line line(fd, {}, true);
    const char* slave = nullptr;
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || (slave = ::ptsname(fd)) == nullptr) {
        error = reason("cannot unlock the pseudo-terminal");
        return std::nullopt;
    }
    line.m_devicePath = slave;
    if (!setLine(fd)) {
        error = reason("cannot set " + line.m_devicePath + " to 300 bit/s 8N1 raw");
        return std::nullopt;
    }
    // The device end is the receiver's alone: a receiver counts anyone else
    // who has it open as another reader, and keeps off the line.
#ifdef __linux__
    line.m_openWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (line.m_openWatch >= 0 &&
        ::inotify_add_watch(line.m_openWatch, slave, IN_OPEN | IN_ACCESS) < 0) {
        ::close(line.m_openWatch);
        line.m_openWatch = -1;
    }
#endif
    return line;
}

Line::Line(int fd, std::string devicePath, bool isPtyMaster)
    : m_fd(fd), m_devicePath(std::move(devicePath)), m_isPtyMaster(isPtyMaster)
{
}

Line::Line(Line&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_devicePath(std::move(other.m_devicePath)),
      m_isPtyMaster(other.m_isPtyMaster), m_error(std::move(other.m_error)),
      m_openWatch(std::exchange(other.m_openWatch, -1)), m_opened(other.m_opened),
      m_read(other.m_read)
{
}

Line::~Line()
{
    for (const int fd : {m_openWatch, m_fd}) {
        if (fd >= 0)
            ::close(fd);
    }
}

Line::Sent Line::send(unsigned char character, const std::atomic<bool>& stop)
{
    while (!stop) {
        // With nobody on the device end, the kernel would keep what the master
        // writes and hand it all to the next receiver at once; a cable loses it.
        if (m_isPtyMaster && nobodyListens())
            return Sent::Dropped;
        const ssize_t n = ::write(m_fd, &character, 1);
        if (n == 1)
            return Sent::Taken;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // A bounded wait, so that a stop request is seen soon.
            pollfd fd{m_fd, POLLOUT, 0};
            ::poll(&fd, 1, 100);
            continue;
        }
        m_error =
            n < 0 ? reason("cannot write to " + m_devicePath) : "cannot write to " + m_devicePath;
        return Sent::Failed;
    }
    return Sent::Stopped;
}

void Line::watch()
{
#ifdef __linux__
    alignas(inotify_event) char events[4096];
    ssize_t n = 0;
    while ((n = ::read(m_openWatch, events, sizeof events)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            m_opened = m_opened || (event->mask & IN_OPEN) != 0;
            m_read = m_read || (event->mask & IN_ACCESS) != 0;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
#endif
}

bool Line::nobodyListens()
{
    if (m_openWatch < 0)
        return hungUp(m_fd); // before a first open we cannot tell: the characters wait
    watch();
    // Before its first open the device end is not hung up, yet nobody has it.
    return !m_opened || hungUp(m_fd);
}

void Line::drain(const std::atomic<bool>& stop)
{
    if (!m_isPtyMaster) {
        ::tcdrain(m_fd);
        return;
    }
    // Closing the master now would hang the line up under the receiver and
    // lose what it has not read yet. The master cannot see how much that is;
    // it sees each read of the receiver, and waits until the receiver has
    // gone or has read nothing for a while.
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    constexpr auto kPatience = 5s;
    constexpr auto kLook = 20ms;
    auto lastProgress = Clock::now();
    m_read = false;
    while (!stop && !nobodyListens() && Clock::now() - lastProgress < kPatience) {
        std::this_thread::sleep_for(kLook);
        if (std::exchange(m_read, false))
            lastProgress = Clock::now();
    }
}

void Line::discard()
{
    if (!m_isPtyMaster)
        ::tcflush(m_fd, TCOFLUSH);
}
