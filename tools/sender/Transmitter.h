#pragma once

#include "Line.h"
#include "LineClock.h"
#include "Script.h"

#include <atomic>
#include <functional>
#include <vector>

// Plays a script on a line, one character every 1/30 s as a 300 bit/s line
// carries them (10 bits a character), or as fast as the line takes them.
class Transmitter {
public:
    enum class Pacing { LineRate, Fast };
    Transmitter(Line& line, Pacing pacing, const std::atomic<bool>& stop);
    // Hands each character to `send` on the line's time `time`.
    using Send = std::function<Line::Sent(unsigned char character)>;
    Transmitter(Send send, Pacing pacing, const std::atomic<bool>& stop, LineClock::Time& time);

    // Plays the steps once; false when the line failed (see Line::lastError).
    // Returns early, true, once stop is set.
    bool play(const std::vector<Step>& steps);

private:
    bool sendCharacter(unsigned char character);

    Send m_send;
    Pacing m_pacing;
    const std::atomic<bool>& m_stop;
    LineClock m_clock;
};
