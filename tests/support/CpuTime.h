#pragma once

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

// Processor time that the calling thread has used so far, in seconds: what
// other threads and other processes do is not in it.
inline double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Whether the program, its events handled as usual, waits rather than spins
// for a while: its event loop wakes no more often than every few
// milliseconds (its own tick is 55 ms), and the thread that handles its
// events takes next to no processor time. A loop that spins wakes thousands
// of times; a loaded machine only makes both figures smaller.
inline bool waitsWithoutSpinning(int ms = 500)
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    int wakeUps = 0;
    const auto counting = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
                                           [&wakeUps] { ++wakeUps; });
    const double before = threadCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    const double used = threadCpuSeconds() - before;
    QObject::disconnect(counting);
    if (wakeUps >= ms / 5 || used >= 0.4 * ms / 1000.0)
        qWarning("in %d ms: %d wake-ups, %.3f s of processor time", ms, wakeUps, used);
    return wakeUps < ms / 5 && used < 0.4 * ms / 1000.0;
}
