#include "PtyPair.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        closeFarEnd();
        return;
    }
    m_device = QString::fromLocal8Bit(::ptsname(m_master));
    // The kernel's defaults (echo, line editing) stand until the program
    // opens the device; then nothing may be cooked or echoed.
}

PtyPair::~PtyPair()
{
    closeFarEnd();
}

bool PtyPair::send(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd fd{m_master, POLLOUT, 0};
            ::poll(&fd, 1, 100);
            continue;
        }
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray PtyPair::receive(int timeoutMs)
{
    QByteArray received;
    pollfd fd{m_master, POLLIN, 0};
    while (::poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN)) {
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, n);
        timeoutMs = 0;
    }
    return received;
}

termios PtyPair::deviceSettings() const
{
    termios settings{};
    ::tcgetattr(m_master, &settings); // the master reports the device end's settings
    return settings;
}

void PtyPair::closeFarEnd()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}
