#pragma once

#include "IdleTimeout.h"
#include "ReceivedText.h"
#include "ReceptionView.h"

// The state of reception and what changes it: the received text, the count
// of chunks of the current run (ChunkCount) and the count of idle ticks
// (IdleTicks), with the decoding that shows a command on the device lamps.
// It owns that state; the view only shows it.
class ReceptionCore {
public:
    static constexpr int kDecodeAt = 10; // the chunk count that brings a decoding

    explicit ReceptionCore(ReceptionView& view) : m_view(view) {}

    const QString& text() const { return m_text.text(); }
    int chunkCount() const { return m_chunkCount; }
    int idleTicks() const { return m_idle.idleTicks(); }
    // A device lamp is lit, so that a tick can put it out.
    bool deviceLampLit() const { return m_deviceLampLit; }
    // How many ticks from now the lamps go out, if no decoding comes first.
    int ticksUntilLampsOut() const { return m_idle.ticksUntilExpiry(); }

    // A click of "Ricevi i dati": the chunks of its run are counted from 0.
    void restartChunkCount() { m_chunkCount = 0; }
    // A pass begins, which reads the next chunk.
    void countChunkToCome() { ++m_chunkCount; }
    // One tick of the window's timer.
    void countTick() { m_idle.tick(); }
    // Puts the device lamps out once no decoding has come for ten ticks.
    void checkIdle();
    // The chunk goes in front of the text; the 10th chunk of a run, and every
    // 9th after it, shows the command behind the newest SYN: true then.
    bool takeChunk(const QString& chunk);
    // The user's own edit of the box: whatever it holds takes part from now on.
    void takeUserText(const QString& text) { m_text.replace(text); }

private:
    void decode();

    ReceptionView& m_view;
    ReceivedText m_text;
    IdleTimeout m_idle;
    int m_chunkCount = 0;
    bool m_deviceLampLit = false;
};
