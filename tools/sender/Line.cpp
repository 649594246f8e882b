#include "Line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>

namespace {

std::string reason(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

#ifdef __linux__
// How many other processes have the device open, as far as we may look.
// The watch only says that something opened or closed it: two opens in a row
// come as one event, as when a receiver looks at the line through a handle
// of its own before its port opens it, so counting events would lose it.
int othersWithOpen(const std::string& device)
{
    namespace fs = std::filesystem;
    const std::string self = std::to_string(::getpid());
    int count = 0;
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename();
        if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code unreadable; // another user's process, or one just gone
        for (const auto& handle : fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code gone;
            if (fs::read_symlink(handle.path(), gone) == device) {
                ++count;
                break;
            }
        }
    }
    return count;
}
#endif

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
    // Opened before anyone knows the name, so that a receiver that locks the
    // device for itself does not keep us out.
    line.m_deviceEnd = ::open(slave, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line.m_deviceEnd < 0) {
        error = reason("cannot open " + line.m_devicePath);
        return std::nullopt;
    }
#ifdef __linux__
    line.m_openWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (line.m_openWatch >= 0 &&
        ::inotify_add_watch(line.m_openWatch, slave, IN_OPEN | IN_CLOSE) < 0) {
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
      m_deviceEnd(std::exchange(other.m_deviceEnd, -1)),
      m_openWatch(std::exchange(other.m_openWatch, -1)), m_receivers(other.m_receivers)
{
}

Line::~Line()
{
    for (const int fd : {m_openWatch, m_deviceEnd, m_fd}) {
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

bool Line::nobodyListens()
{
    if (m_openWatch < 0)
        return false; // cannot tell: the characters wait for the next receiver
#ifdef __linux__
    alignas(inotify_event) char events[4096];
    bool changed = false;
    while (::read(m_openWatch, events, sizeof events) > 0)
        changed = true;
    if (changed) {
        m_receivers = othersWithOpen(m_devicePath);
        // The receiver has gone: what it left unread is lost, as on a
        // cable, rather than handed to the next one.
        if (m_receivers <= 0)
            ::tcflush(m_deviceEnd, TCIFLUSH);
    }
#endif
    return m_receivers <= 0;
}

int Line::unread() const
{
    int count = 0;
    return ::ioctl(m_deviceEnd, FIONREAD, &count) == 0 ? count : 0;
}

void Line::drain(const std::atomic<bool>& stop)
{
    if (!m_isPtyMaster) {
        ::tcdrain(m_fd);
        return;
    }
    // Closing the master now would hang the line up under the receiver and
    // lose what it has not read yet.
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    constexpr auto kPatience = 5s; // with nothing read in that time, we give up
    constexpr auto kLook = 20ms;
    int left = unread();
    auto lastProgress = Clock::now();
    int emptyLooks = 0;
    // Two empty looks in a row: a character just written may still be on its
    // way into the device end's queue at the first.
    while (!stop && emptyLooks < 2 && !nobodyListens() && Clock::now() - lastProgress < kPatience) {
        std::this_thread::sleep_for(kLook);
        const int now = unread();
        emptyLooks = now == 0 ? emptyLooks + 1 : 0;
        if (now < left)
            lastProgress = Clock::now();
        left = now;
    }
}

void Line::discard()
{
    if (!m_isPtyMaster)
        ::tcflush(m_fd, TCOFLUSH);
}
