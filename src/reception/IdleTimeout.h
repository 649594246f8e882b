#pragma once

#include "Lamp.h"

// Puts the device lamps out when no decoding has come for ten ticks.
// Holds the window's count of ticks, IdleTicks.
class IdleTimeout {
public:
    static constexpr int kWrap = 20;  // the count runs 0..19
    static constexpr int kLimit = 10; // lamps go out once the count passes this

    int idleTicks() const { return m_idleTicks; }

    // One tick of the window's timer.
    void tick();
    // A decoding starts the count again.
    void restart() { m_idleTicks = 1; }
    // The idle check: returns whether it put the lamps out.
    bool check(LampPanel& lamps);

private:
    int m_idleTicks = 0;
};
