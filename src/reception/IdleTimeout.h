#pragma once

// The count of timer ticks since the last decoding or the last put-out,
// IdleTicks: the device lamps go out once it has passed ten.
class IdleTimeout {
public:
    // The timer's tick: the PC's classic clock tick. Lamps go out kLimit ticks
    // after the last decoding, and at 300 bit/s decodings come nine chunks apart,
    // a character or more each; at this tick the wait outlasts that gap, so a lamp holds steady
    // while telegrams flow and goes out soon after they stop.
    static constexpr int kTickMs = 55;
    static constexpr int kWrap = 20;  // the count runs 0..19
    static constexpr int kLimit = 10; // lamps go out once the count passes this

    int idleTicks() const { return m_idleTicks; }
    // How many ticks from now the idle check would put the lamps out.
    int ticksUntilExpiry() const { return m_idleTicks <= kLimit ? kLimit + 1 - m_idleTicks : 1; }

    // One tick of the window's timer.
    void tick();
    // A decoding starts the count again.
    void restart() { m_idleTicks = 1; }
    // The idle check: whether the lamps are to go out now; the count starts
    // again from 0 when they are.
    bool expire();

private:
    int m_idleTicks = 0;
};
