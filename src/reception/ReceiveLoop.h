#pragma once

#include "IdleTimeout.h"
#include "ReceivePort.h"
#include "ReceiveView.h"

// What "Ricevi i dati" starts: reads every chunk that arrives, puts it in front
// of the received text, and on the 10th chunk and every 9th after it shows the
// command behind the synchronisation character on the device lamps.
//
// Driven by the window's own event loop instead of a loop of its own: start()
// is the click, cycle() is one cycle of waiting after the window has handled
// its events (a timer tick, data arriving). Nothing blocks and nothing nests.
class ReceiveLoop {
public:
    static constexpr int kDecodeAt = 10; // the chunk count that brings a decoding

    ReceiveLoop(ReceivePort& port, ReceiveView& view, IdleTimeout& idle)
        : m_port(port), m_view(view), m_idle(idle)
    {
    }

    // A click of "Ricevi i dati": opens the port if it is closed and counts
    // chunks from the start. A click while receiving begins the count again.
    void start();
    // One cycle of the wait: idle check, then the next chunk if one waits.
    void cycle();
    // The program ends: no further character is read, no lamp or text changes.
    void end() { m_state = State::Ended; }

    bool running() const { return m_state == State::Running; }
    int chunkCount() const { return m_chunkCount; }

private:
    enum class State { NotStarted, Running, Ended };

    void beginPass();
    void decode();

    ReceivePort& m_port;
    ReceiveView& m_view;
    IdleTimeout& m_idle;
    State m_state = State::NotStarted;
    int m_chunkCount = 0;
};
