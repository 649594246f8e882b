#pragma once

#include <chrono>

// The moments a steady timer's ticks fall on: one interval apart, counted
// from when it started. A timer that sleeps while its ticks can change
// nothing wakes again on one of these moments, so that whatever a tick does
// happens when it would have if the timer had never slept.
class TickGrid {
public:
    using Clock = std::chrono::steady_clock;

    TickGrid(Clock::time_point start, std::chrono::milliseconds interval)
        : m_start(start), m_interval(interval)
    {
    }

    // How long from now to the n-th tick after now (n >= 1), in whole
    // milliseconds, rounded up: a timer of that length ends on the tick or
    // within a millisecond after it, never before.
    std::chrono::milliseconds untilTick(Clock::time_point now, int n = 1) const;

private:
    Clock::time_point m_start;
    std::chrono::milliseconds m_interval;
};
