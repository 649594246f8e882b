#pragma once

#include "ReceptionCore.h"

#include <QObject>

class CommPort;

// What the window's buttons, its timer and the port's news do to reception:
// the set-up at start, the choice of COM 1 or COM 2, "Blocca  la ricezione",
// "Ricevi i dati", the tick, a chunk waiting, a line lost, the user's edit of
// the box, and the end. The only writer of the port lamp.
//
// Driven by the window's own event loop rather than a loop of its own:
// start() is the click, cycle() is one cycle of waiting after the window has
// handled its events (a tick, data arriving). Nothing blocks and nothing
// nests: a click while receiving begins the count of chunks again.
class ReceptionController : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kLineSettings = "300,N,8,1";

    ReceptionController(CommPort& port, ReceptionView& view, QObject* parent = nullptr);

    // At start: COM 1, 300 bit/s, whole-buffer reads; the port stays closed.
    void setUp();
    // Closes the port if it is open and sets COM n for the next opening.
    void choosePort(int port);
    // Puts the port lamp out, then closes the port; nothing when it is closed.
    void stop();
    // Opens the port if it is closed, and counts chunks from the start.
    void start();
    // One tick of the window's timer: counts it, then one cycle of the wait.
    void tick();
    // One cycle of the wait: the idle check, then the next chunk if one waits.
    void cycle();
    // The port closed itself on a failed line: its lamp goes out, as at a stop.
    void lineLost();
    // The port has opened, once its look for other holders found none.
    void portOpened();
    // What the box holds after the user's own edit.
    void takeUserText(const QString& text);
    // The window has gone: nothing more is read, lit or shown.
    void end() { m_state = State::Ended; }

private:
    enum class State { Waiting, Receiving, Ended };

    void prepare(int port);
    // A pass begins: the port lamp shows the port's state, before the wait.
    void showPortAndAwaitChunk();

    CommPort& m_port;
    ReceptionView& m_view;
    ReceptionCore m_core;
    State m_state = State::Waiting;
};
