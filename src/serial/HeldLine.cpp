/*
 * Owns one file descriptor: a move leaves -1 in the source, and release() does the same here, so a
 * second call closes nothing.
 */
#include "HeldLine.h"

#include <fcntl.h>
#include <unistd.h>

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
    // O_NOCTTY keeps the device from becoming the program's controlling terminal.
    return HeldLine(::open(device.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

void HeldLine::release()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor); // our flock() goes with it
    m_descriptor = -1;
}
