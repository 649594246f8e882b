#pragma once

#include <sys/resource.h>

// Processor time this process has used so far, in seconds: what shows
// whether it spins while it should be waiting.
inline double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
