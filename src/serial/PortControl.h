#pragma once

#include "Lamp.h"

class MSComm;

// The window's port operations: set-up at start, the choice of COM 1 or COM 2,
// and "Blocca  la ricezione". None of them opens the port.
class PortControl {
public:
    static constexpr const char* kLineSettings = "300,N,8,1";

    PortControl(MSComm& comm, LampPanel& lamps) : m_comm(comm), m_lamps(lamps) {}

    // At start: COM 1, 300 bit/s, whole-buffer reads; the port stays closed.
    void setUp();
    // Closes the port if open and sets COM n for the next opening.
    void choosePort(int port);
    // Puts the port lamp out, then closes the port; nothing when it is closed.
    void stop();

private:
    void prepare(int port);

    MSComm& m_comm;
    LampPanel& m_lamps;
};
