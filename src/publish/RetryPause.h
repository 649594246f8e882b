#pragma once

#include <chrono>

// The pause before the next try to reach a broker that could not be
// reached: one second after the first failure, doubled at each failure
// after, and never more than 30 seconds, so that a broker back after a long
// absence is found again within half a minute.
constexpr std::chrono::milliseconds retryPause(int failures)
{
    using namespace std::chrono_literals;
    constexpr std::chrono::milliseconds kFirst = 1s;
    constexpr std::chrono::milliseconds kLongest = 30s;
    std::chrono::milliseconds pause = kFirst;
    for (int i = 1; i < failures && pause < kLongest; ++i)
        pause *= 2;
    return pause < kLongest ? pause : kLongest;
}
