#include "HeldLine.h"

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

HeldLine& HeldLine::operator=(HeldLine&& other) noexcept
{
    if (this != &other) {
        release();
        m_descriptor = other.m_descriptor;
        other.m_descriptor = -1;
    }
    return *this;
}

HeldLine HeldLine::open(const QByteArray& device)
{
#ifdef Q_OS_UNIX
    return HeldLine(::open(device.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#else
    Q_UNUSED(device);
    errno = ENOSYS;
    return HeldLine(-1);
#endif
}

void HeldLine::release()
{
#ifdef Q_OS_UNIX
    if (m_descriptor >= 0)
        ::close(m_descriptor); // our flock() goes with it
#endif
    m_descriptor = -1;
}
