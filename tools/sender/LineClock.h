#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// The pace of a 300 bit/s line: one character every 1/30 s (10 bits a
// character). Character k is due at the start + k/30 s + the silences so far,
// counted exactly rather than summed in rounded steps, so it never drifts.
// The sender, the tests and the benchmarks all pace their lines with it.
class LineClock {
public:
    static constexpr std::int64_t kCharactersPerSecond = 30;
    static constexpr std::chrono::nanoseconds kCharacterTime{1'000'000'000 / kCharactersPerSecond};

    using Clock = std::chrono::steady_clock;
    // Where the line's time comes from and how it is waited for: the system's
    // steady clock, or one that a test runs.
    class Time {
    public:
        virtual ~Time() = default;
        virtual Clock::time_point now() = 0;
        virtual void sleepFor(Clock::duration length) = 0;
    };
    static Time& systemTime();

    explicit LineClock(const std::atomic<bool>& stop, Time& time = systemTime())
        : m_stop(stop), m_time(time)
    {
        restart();
    }

    // Waits until the next character is due, and counts it as sent. Behind the
    // schedule by more than a second (the line was blocked, the process
    // stopped), the schedule starts again from now instead of bursting.
    void waitForNextCharacter();
    // A silence: the next character is due this much later.
    void pause(std::chrono::nanoseconds length);
    // Sleeps this long, or until stop turns true.
    void sleepFor(std::chrono::nanoseconds length) const;
    // The line was idle: the next character goes at once, the schedule counts
    // from it.
    void restart();

private:
    Clock::time_point due() const;
    void sleepUntil(Clock::time_point deadline) const;

    const std::atomic<bool>& m_stop;
    Time& m_time;
    Clock::time_point m_start;
    std::int64_t m_characters = 0;
    std::chrono::nanoseconds m_paused{0};
};
