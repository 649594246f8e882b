#include "Transmitter.h"

#include <cerrno>

namespace {

constexpr std::int64_t kSecondNs = 1'000'000'000;
constexpr std::int64_t kCharactersPerSecond = 30; // 300 bit/s, 10 bits a character
// Behind the schedule by more than this (the line was blocked, the process
// stopped), the schedule starts again from now instead of bursting to catch up.
constexpr std::int64_t kMaxLagNs = kSecondNs;

std::int64_t toNs(const timespec& t)
{
    return std::int64_t(t.tv_sec) * kSecondNs + t.tv_nsec;
}

timespec fromNs(std::int64_t ns)
{
    return {time_t(ns / kSecondNs), long(ns % kSecondNs)};
}

timespec now()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

} // namespace

Transmitter::Transmitter(Line& line, Pacing pacing, const std::atomic<bool>& stop)
    : m_line(line), m_pacing(pacing), m_stop(stop), m_start(now())
{
}

bool Transmitter::play(const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::Pause) {
            pause(std::chrono::nanoseconds(step.pause).count());
            continue;
        }
        for (int n = 0; n < step.count; ++n) {
            if (!sendCharacter(kSyn) || !sendCharacter(step.command))
                return false;
        }
        if (m_stop)
            return true;
    }
    return true;
}

bool Transmitter::sendCharacter(unsigned char character)
{
    if (m_stop)
        return true;
    if (m_pacing == Pacing::LineRate) {
        if (toNs(now()) - toNs(deadline()) > kMaxLagNs) {
            m_start = now();
            m_characters = 0;
            m_pausedNs = 0;
        }
        sleepUntil(deadline());
    }
    ++m_characters;
    switch (m_line.send(character, m_stop)) {
    case Line::Sent::Taken:
    case Line::Sent::Stopped: return true;
    case Line::Sent::Dropped:
        // Nobody listening: with no pacing, wait one character time anyway
        // rather than spin on the refusals.
        if (m_pacing == Pacing::Fast)
            sleepUntil(fromNs(toNs(now()) + kSecondNs / kCharactersPerSecond));
        return true;
    case Line::Sent::Failed: break;
    }
    return false;
}

void Transmitter::pause(std::int64_t ns)
{
    if (m_pacing == Pacing::LineRate) {
        m_pausedNs += ns;
        sleepUntil(deadline()); // the silence ends where the next character is due
    } else {
        sleepUntil(fromNs(toNs(now()) + ns));
    }
}

void Transmitter::sleepUntil(const timespec& until)
{
    // A signal interrupts the sleep; the stop flag says whether to go on.
    while (!m_stop && ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

timespec Transmitter::deadline() const
{
    return fromNs(toNs(m_start) + m_characters * kSecondNs / kCharactersPerSecond + m_pausedNs);
}
