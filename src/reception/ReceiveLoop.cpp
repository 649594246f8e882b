/*
 * Puts each waiting chunk in front of the view's text and decodes that text when the chunk count
 * reaches kDecodeAt.
 */
#include "ReceiveLoop.h"

#include "CommandDecoder.h"
#include "ReceivedText.h"

void ReceiveLoop::start()
{
    if (m_state == State::Ended)
        return;
    if (!m_port.portOpen())
        m_port.setPortOpen(true);
    m_chunkCount = 0;
    m_state = State::Running;
    beginPass();
}

void ReceiveLoop::cycle()
{
    if (m_state != State::Running)
        return;
    m_idle.check(m_view);
    if (m_port.inBufferCount() < 1)
        return;

    const QString chunk = m_port.input();
    m_view.setReceivedText(prependChunk(chunk, m_view.receivedText()));
    // beginPass() counted this chunk before it came, so the tenth finds 10 here. decode() sets 1
    // and beginPass() makes it 2, so the 19th chunk finds 10 again.
    if (m_chunkCount == kDecodeAt)
        decode();
    beginPass();
}

void ReceiveLoop::beginPass()
{
    // The port lamp shows the port's state once a pass, before the wait.
    if (!m_port.portOpen())
        m_view.setLampLit(Lamp::Shape1, false);
    if (m_port.portOpen())
        m_view.setLampLit(Lamp::Shape1, true);
    ++m_chunkCount;
}

void ReceiveLoop::decode()
{
    const int code = commandCode(m_view.receivedText());
    m_chunkCount = 1;
    m_idle.restart();
    showCommand(code, m_view);
}
