/*
 * Counts idle ticks: after restart() sets 1, the tenth tick makes 11, which expires.
 */
#include "IdleTimeout.h"

void IdleTimeout::tick()
{
    ++m_idleTicks;
    if (m_idleTicks == kWrap)
        m_idleTicks = 0;
}

bool IdleTimeout::expire()
{
    if (m_idleTicks <= kLimit)
        return false;
    m_idleTicks = 0;
    return true;
}
