/*
 * Drives reception between the port, the core and the view. Preparing sets up the port with its
 * lamp out, starting opens it, and each tick then has the core count, check for idleness and take
 * a waiting chunk. Once the state is Ended, calls such as a tick or a press change nothing.
 */
#include "ReceptionController.h"

#include "CommPort.h"

ReceptionController::ReceptionController(CommPort& port, ReceptionView& view, QObject* parent)
    : QObject(parent), m_port(port), m_view(view), m_core(view)
{
}

void ReceptionController::setUp()
{
    if (m_state == State::Ended)
        return;
    prepare(1);
}

void ReceptionController::choosePort(int port)
{
    if (m_state == State::Ended)
        return;
    // An open port, or an opening still under way, is closed before the number and settings
    // change.
    if (m_port.portOpen() || m_port.isOpening())
        m_port.setPortOpen(false);
    prepare(port);
}

void ReceptionController::stop()
{
    if (m_state == State::Ended || (!m_port.portOpen() && !m_port.isOpening()))
        return;
    // The state is left alone, so after start() later ticks still run the idle check.
    m_view.setLampLit(Lamp::Shape1, false);
    m_port.setPortOpen(false);
}

void ReceptionController::start()
{
    if (m_state == State::Ended)
        return;
    // With the port already open, a new start does not open it again, but still restarts the chunk
    // count.
    if (!m_port.portOpen())
        m_port.setPortOpen(true);
    m_core.restartChunkCount();
    m_state = State::Receiving;
    showPortAndAwaitChunk();
}

void ReceptionController::tick()
{
    if (m_state == State::Ended)
        return;
    // Ticks are counted even before start(); only cycle() asks for the Receiving state.
    m_core.countTick();
    cycle();
}

void ReceptionController::cycle()
{
    if (m_state != State::Receiving)
        return;
    m_core.checkIdle();
    // With nothing waiting, the cycle ends here, the idle check already made.
    if (m_port.inBufferCount() < 1)
        return;
    m_core.takeChunk(m_port.input());
    showPortAndAwaitChunk();
}

void ReceptionController::lineLost()
{
    if (m_state == State::Ended)
        return;
    m_view.setLampLit(Lamp::Shape1, false);
}

void ReceptionController::portOpened()
{
    if (m_state == State::Ended)
        return;
    // The lamp follows the port's own answer, so it stays out if the port is closed again by now.
    m_view.setLampLit(Lamp::Shape1, m_port.portOpen());
}

void ReceptionController::takeUserText(const QString& text)
{
    if (m_state == State::Ended)
        return;
    m_core.takeUserText(text);
}

void ReceptionController::prepare(int port)
{
    m_port.setInputLen(0);
    m_port.setCommPort(port);
    m_port.setSettings(QString::fromLatin1(kLineSettings));
    m_view.setLampLit(Lamp::Shape1, false);
}

void ReceptionController::showPortAndAwaitChunk()
{
    m_view.setLampLit(Lamp::Shape1, m_port.portOpen());
    m_core.countChunkToCome();
}
