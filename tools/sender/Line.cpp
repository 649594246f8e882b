#include "Line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

namespace {

std::string reason(const std::string& what)
{
    return what + ": " + std::strerror(errno);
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
    // The master shows POLLHUP for "nobody has the device end open" only once
    // the device end has been opened and closed: do that once, now.
    if (const int deviceEnd = ::open(slave, O_RDWR | O_NOCTTY | O_NONBLOCK); deviceEnd >= 0)
        ::close(deviceEnd);
    return line;
}

Line::Line(int fd, std::string devicePath, bool isPtyMaster)
    : m_fd(fd), m_devicePath(std::move(devicePath)), m_isPtyMaster(isPtyMaster)
{
}

Line::Line(Line&& other) noexcept
    : m_fd(other.m_fd), m_devicePath(std::move(other.m_devicePath)),
      m_isPtyMaster(other.m_isPtyMaster), m_error(std::move(other.m_error))
{
    other.m_fd = -1;
}

Line::~Line()
{
    if (m_fd >= 0)
        ::close(m_fd);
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
        // Some kernels refuse a master's write with EIO when no slave is open:
        // the same case, the character is lost.
        if (n < 0 && errno == EIO && m_isPtyMaster)
            return Sent::Dropped;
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

bool Line::nobodyListens() const
{
    pollfd fd{m_fd, POLLOUT, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLHUP);
}

void Line::drain()
{
    if (!m_isPtyMaster)
        ::tcdrain(m_fd);
}

void Line::discard()
{
    if (!m_isPtyMaster)
        ::tcflush(m_fd, TCOFLUSH);
}
