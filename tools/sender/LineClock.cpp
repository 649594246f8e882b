#include "LineClock.h"

#include <algorithm>
#include <thread>

namespace {

constexpr std::chrono::seconds kMaxLag{1};
// Sleeps are cut into slices this long, so that a stop is seen soon.
constexpr std::chrono::milliseconds kStopCheck{100};

} // namespace

void LineClock::waitForNextCharacter()
{
    if (Clock::now() - due() > kMaxLag)
        restart();
    sleepUntil(due());
    ++m_characters;
}

void LineClock::pause(std::chrono::nanoseconds length)
{
    m_paused += length;
    sleepUntil(due()); // the silence ends where the next character is due
}

void LineClock::sleepFor(std::chrono::nanoseconds length) const
{
    sleepUntil(Clock::now() + length);
}

void LineClock::restart()
{
    m_start = Clock::now();
    m_characters = 0;
    m_paused = {};
}

LineClock::Clock::time_point LineClock::due() const
{
    return m_start + std::chrono::nanoseconds(m_characters * 1'000'000'000 / kCharactersPerSecond) +
           m_paused;
}

void LineClock::sleepUntil(Clock::time_point deadline) const
{
    // Slices, so that a stop (from a signal or another thread) is seen soon.
    for (auto now = Clock::now(); !m_stop && now < deadline; now = Clock::now())
        std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, kStopCheck));
}
