#include "PtyPair.h"

#include "PortLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

bool lockedByAnotherUser(const QString& device)
{
    const QString name = lockFileName(device);
    for (const char* folder : {"/run/lock/", "/var/lock/"}) {
        struct stat lock {};
        if (::stat(QByteArray(folder + name.toLocal8Bit()).constData(), &lock) == 0 &&
            lock.st_uid != ::geteuid())
            return true;
    }
    return false;
}

PtyPair::PtyPair()
{
    std::vector<int> passedOver; // kept open while we look, so each try gets a new number
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Not inherited: a child holding the far end would be the cable, not
        // another program on the line.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0)
            break;
        if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
            closeFarEnd();
            break;
        }
        m_device = QString::fromLocal8Bit(::ptsname(m_master));
        if (!lockedByAnotherUser(m_device))
            break;
        passedOver.push_back(m_master);
        m_master = -1;
        m_device.clear();
    }
    for (const int fd : passedOver)
        ::close(fd);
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
