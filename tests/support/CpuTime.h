#pragma once

#include <QTest>

#include <sys/resource.h>

// Processor time this process has used so far, in seconds.
inline double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Whether the process, its events handled as usual, takes next to no
// processor time for a while: it waits rather than spins. A loaded machine
// only makes the figure smaller.
inline bool waitsWithoutSpinning(int ms = 500)
{
    const double before = processCpuSeconds();
    QTest::qWait(ms);
    return processCpuSeconds() - before < 0.4 * ms / 1000.0;
}
