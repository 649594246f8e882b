/*
 * Runs one look at a time on its own thread and brings the answer back through the event loop of
 * this object's thread. run() ends the former look, then numbers and starts the new one; the
 * worker posts its answer to finish(), which passes on only the awaited one. cancel() joins the
 * thread, so it returns once the worker has noticed the stop.
 */
#include "OpenerLook.h"

#include "LineOpeners.h"

#include <QCoreApplication>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

bool OpenerLook::Stop::wait(std::chrono::milliseconds span)
{
    std::unique_lock lock(mutex);
    return !woken.wait_for(lock, span, [this] { return cancelled.load(); });
}

void OpenerLook::start(const QByteArray& device, Done done)
{
    const qint64 self = QCoreApplication::applicationPid();
    run([device, self](Stop& stop) { return otherOpener(device, self, stop.cancelled); },
        std::move(done));
}

void OpenerLook::startStaying(const QByteArray& device, qint64 preferred, Done done)
{
    const qint64 self = QCoreApplication::applicationPid();
    run(
        [device, self, preferred](Stop& stop) -> std::optional<qint64> {
            std::vector<qint64> staying = otherOpeners(device, self, stop.cancelled);
            for (int check = 0; check < kStayChecks && !staying.empty(); ++check) {
                if (!stop.wait(kStayCheckGap))
                    return std::nullopt;
                // The list only shrinks: a program that has closed the line at one check is out,
                // even if it opens it again before the next.
                std::erase_if(staying, [&device](qint64 pid) { return !holdsDevice(pid, device); });
            }
            if (staying.empty())
                return std::nullopt;
            if (std::find(staying.begin(), staying.end(), preferred) != staying.end())
                return preferred;
            return staying.front();
        },
        std::move(done));
}

void OpenerLook::run(Work work, Done done)
{
    cancel();
    m_done = std::move(done);
    m_stop = std::make_shared<Stop>();
    const quint64 look = ++m_look;
    m_thread = std::thread([this, look, work = std::move(work), stop = m_stop] {
        // Yields to the window's thread, where both share a processor.
        ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
        const std::optional<qint64> opener = work(*stop);
        if (stop->cancelled.load())
            return;
        // Joined before this object goes, so `this` is alive here; a call
        // still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, look, opener] { finish(look, opener); }, Qt::QueuedConnection);
    });
}

void OpenerLook::cancel()
{
    if (m_stop) {
        {
            // Set under the mutex, or the worker could test the flag, miss the wake-up and sleep
            // out its whole gap.
            const std::lock_guard lock(m_stop->mutex);
            m_stop->cancelled.store(true);
        }
        m_stop->woken.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    m_done = nullptr;
}

void OpenerLook::finish(quint64 look, std::optional<qint64> opener)
{
    // A cancelled look keeps its number but loses m_done; a replaced one has an older number. Both
    // tests are needed.
    if (look != m_look || !m_done)
        return;
    if (m_thread.joinable())
        m_thread.join(); // it has posted its answer: it ends now
    // Taken out before the call, since done may start another look, which overwrites m_done.
    const Done done = std::move(m_done);
    m_done = nullptr;
    done(opener);
}
