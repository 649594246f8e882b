#include "IdleTimeout.h"

#include "CommandDecoder.h"

void IdleTimeout::tick()
{
    ++m_idleTicks;
    if (m_idleTicks == kWrap)
        m_idleTicks = 0;
}

bool IdleTimeout::check(LampPanel& lamps)
{
    if (m_idleTicks <= kLimit)
        return false;
    putDeviceLampsOut(lamps);
    m_idleTicks = 0;
    return true;
}
