#include "OpenerLook.h"

#include "LineOpeners.h"

#include <QCoreApplication>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void OpenerLook::start(const QByteArray& device, Done done)
{
    cancel();
    m_done = std::move(done);
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    const quint64 look = ++m_look;
    const qint64 self = QCoreApplication::applicationPid();
    m_thread = std::thread([this, look, device, self, cancelled = m_cancelled] {
        // Yields to the window's thread, where both share a processor.
        ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
        const std::optional<qint64> opener = otherOpener(device, self, *cancelled);
        if (cancelled->load())
            return;
        // Joined before this object goes, so `this` is alive here; a call
        // still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, look, opener] { finish(look, opener); }, Qt::QueuedConnection);
    });
}

void OpenerLook::cancel()
{
    if (m_cancelled)
        m_cancelled->store(true);
    if (m_thread.joinable())
        m_thread.join();
    m_done = nullptr;
}

void OpenerLook::finish(quint64 look, std::optional<qint64> opener)
{
    if (look != m_look || !m_done)
        return;
    if (m_thread.joinable())
        m_thread.join(); // it has posted its answer: it ends now
    const Done done = std::move(m_done);
    m_done = nullptr;
    done(opener);
}
