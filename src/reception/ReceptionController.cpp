#include "ReceptionController.h"

#include "AbstractSerialComponent.h"

#include <QTimer>

#include <chrono>
#include <utility>

ReceptionController::ReceptionController(AbstractSerialComponent& port, ReceptionView& view,
                                         QObject* parent)
    : QObject(parent), m_port(port), m_view(view), m_core(view)
{
    connect(&port, &AbstractSerialComponent::dataArrived, this, &ReceptionController::cycle);
    connect(&port, &AbstractSerialComponent::opened, this, &ReceptionController::portOpened);
    connect(&port, &AbstractSerialComponent::failed, this, &ReceptionController::portFailed);
    connect(&port, &AbstractSerialComponent::warned, this, &ReceptionController::portWarned);
}

void ReceptionController::setUp()
{
    prepare(1);
}

void ReceptionController::tickBy(QTimer& timer, Ticks ticks)
{
    m_timer = &timer;
    m_ticks = ticks;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(IdleTimeout::kTickMs);
    connect(&timer, &QTimer::timeout, this, &ReceptionController::tick);
    timer.start();
    m_grid.emplace(std::chrono::steady_clock::now(),
                   std::chrono::milliseconds(IdleTimeout::kTickMs));
}

void ReceptionController::choosePort(int port)
{
    // An open still under way is cancelled as an open port is closed.
    if (m_port.portOpen() || m_port.isOpening()) {
        endWarning();
        m_port.setPortOpen(false);
    }
    prepare(port);
}

void ReceptionController::stop()
{
    if (!m_port.portOpen() && !m_port.isOpening())
        return;
    endWarning();
    showPort(false);
    m_port.setPortOpen(false);
}

void ReceptionController::start()
{
    if (!m_port.portOpen())
        m_port.setPortOpen(true);
    m_core.restartChunkCount();
    m_receiving = true;
    showPortAndAwaitChunk();
    paceTicks(false);
}

void ReceptionController::tick()
{
    if (std::exchange(m_waking, false))
        m_timer->setInterval(IdleTimeout::kTickMs); // every tick from this one on
    // Ticks not woken for changed nothing but the count: counted now.
    for (int i = std::exchange(m_ticksAtTimeout, 1); i > 0; --i)
        m_core.countTick();
    cycle();
}

void ReceptionController::cycle()
{
    if (!m_receiving)
        return;
    m_core.checkIdle();
    if (m_port.inBufferCount() < 1) {
        paceTicks(false);
        return;
    }
    const bool decoded = m_core.takeChunk(m_port.input());
    showPortAndAwaitChunk();
    paceTicks(decoded);
}

void ReceptionController::paceTicks(bool decoded)
{
    if (!m_timer || !m_grid || !m_receiving)
        return;
    if (!m_core.deviceLampLit()) {
        // A timer that someone else stopped stays stopped.
        if (m_timer->isActive()) {
            m_timer->stop();
            m_asleep = true;
        }
        m_timer->setInterval(IdleTimeout::kTickMs);
        m_waking = false;
        m_ticksAtTimeout = 1;
        return;
    }
    if (m_ticks == Ticks::WhileLampLit) {
        if (!std::exchange(m_asleep, false))
            return;
        m_waking = true;
        m_timer->start(m_grid->untilTick(std::chrono::steady_clock::now()));
        return;
    }
    // Only the tick that puts the lamps out: the tenth after a decoding.
    if (!decoded && !std::exchange(m_asleep, false))
        return;
    m_asleep = false;
    m_ticksAtTimeout = m_core.ticksUntilLampsOut();
    m_timer->setSingleShot(true);
    m_timer->start(m_grid->untilTick(std::chrono::steady_clock::now(), m_ticksAtTimeout));
}

void ReceptionController::portOpened()
{
    tell(std::nullopt);
}

void ReceptionController::portFailed(const PortFailure& failure)
{
    tell(failure);
}

void ReceptionController::portWarned(const PortWarning& warning)
{
    tell(warning);
}

void ReceptionController::takeUserText(const QString& text)
{
    m_core.takeUserText(text);
}

void ReceptionController::end()
{
    if (m_timer)
        m_timer->stop();
    m_receiving = false;
    // Closed, or an open still under way, the port is told to close all the
    // same: nothing may hold the line after the end. What the window showed
    // last stays: nothing of reception shows after it.
    m_port.setPortOpen(false);
}

void ReceptionController::prepare(int port)
{
    m_port.setInputLen(0);
    m_port.setCommPort(port);
    m_port.setSettings(kLineSettings);
    showPort(false);
}

void ReceptionController::showPortAndAwaitChunk()
{
    showPort(m_port.portOpen());
    m_core.countChunkToCome();
}

void ReceptionController::endWarning()
{
    // A warning holds while the port is open; a failure leaves it closed, so
    // that the reason of one stays until the port opens again.
    if (m_reason) {
        m_reason.reset();
        ++m_reasonNumber;
    }
}

void ReceptionController::tell(std::optional<PortReason> reason)
{
    if (reason || m_reason) {
        m_reason = std::move(reason);
        ++m_reasonNumber;
    }
    showPort(m_port.portOpen());
}

void ReceptionController::showPort(bool open)
{
    const Shown now{open, m_reasonNumber};
    if (m_shown == now)
        return;
    m_shown = now;
    m_view.showPort(open, m_reason);
}
