#include "TickGrid.h"

std::chrono::milliseconds TickGrid::untilTick(Clock::time_point now, int n) const
{
    const auto interval = std::chrono::duration_cast<Clock::duration>(m_interval);
    const auto since = now - m_start;
    // Ticks already passed; one falling exactly now counts as passed.
    const auto passed = since / interval;
    const auto tick = m_start + (passed + n) * interval;
    return std::chrono::ceil<std::chrono::milliseconds>(tick - now);
}
