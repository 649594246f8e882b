#include "LineClock.h"

#include <algorithm>
#include <thread>

namespace {

constexpr std::chrono::seconds kMaxLag{1};
// Sleeps are cut into slices this long, so that a stop is seen soon.
constexpr std::chrono::milliseconds kStopCheck{100};

class SystemTime : public LineClock::Time {
public:
    LineClock::Clock::time_point now() override { return LineClock::Clock::now(); }
    void sleepFor(LineClock::Clock::duration length) override
    {
        std::this_thread::sleep_for(length);
    }
};

} // namespace

LineClock::Time& LineClock::systemTime()
{
    static SystemTime time; // stateless: every line shares it
    return time;
}

void LineClock::waitForNextCharacter()
{
    if (m_time.now() - due() > kMaxLag)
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
    sleepUntil(m_time.now() + length);
}

void LineClock::restart()
{
    m_start = m_time.now();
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
    for (auto now = m_time.now(); !m_stop && now < deadline; now = m_time.now())
        m_time.sleepFor(std::min<Clock::duration>(deadline - now, kStopCheck));
}
