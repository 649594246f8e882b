/*
 * Prepends chunks to the text, decodes it when the chunk count is due, and clears the lamps after
 * idling.
 */
#include "ReceptionCore.h"

#include "CommandDecoder.h"

void ReceptionCore::checkIdle()
{
    if (!m_idle.expire())
        return;
    putDeviceLampsOut(m_view);
    m_deviceLampLit = false;
    m_view.deviceLampsSet(LampsSetBy::IdleTimeout);
}

bool ReceptionCore::takeChunk(const QString& chunk)
{
    m_text.prepend(chunk);
    m_view.showReceivedText(m_text.text());
    if (m_chunkCount != kDecodeAt)
        return false;
    decode();
    return true;
}

void ReceptionCore::decode()
{
    const int code = commandCode(m_text.text());
    // The next pass raises this to 2, so the 19th chunk meets 10 again.
    m_chunkCount = 1;
    m_idle.restart();
    m_deviceLampLit = showCommand(code, m_view);
    m_view.deviceLampsSet(LampsSetBy::Decoding);
}
