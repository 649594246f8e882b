/*
 * Plays script steps as SYN and command pairs, at line rate or as fast as the sink takes them.
 * play() passes each byte to sendCharacter(), which first waits on the clock when paced. A stop
 * counts as success; only a failed send returns false.
 */
#include "Transmitter.h"

#include <utility>

// The lambda holds references, so the line and the stop flag must outlive this object.
Transmitter::Transmitter(Line& line, Pacing pacing, const std::atomic<bool>& stop)
    : Transmitter([&line, &stop](unsigned char character) { return line.send(character, stop); },
                  pacing, stop, LineClock::systemTime())
{
}

Transmitter::Transmitter(Send send, Pacing pacing, const std::atomic<bool>& stop,
                         LineClock::Time& time)
    : m_send(std::move(send)), m_pacing(pacing), m_stop(stop), m_clock(stop, time)
{
}

bool Transmitter::play(const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::Pause) {
            // Shifts the schedule itself: after a plain 500 ms sleep, 15 characters would be
            // overdue and go out in a burst.
            if (m_pacing == Pacing::LineRate)
                m_clock.pause(step.pause);
            else
                m_clock.sleepFor(step.pause);
            continue;
        }
        for (int n = 0; n < step.count; ++n) {
            if (!sendCharacter(kSyncCharacter) || !sendCharacter(step.command))
                return false;
        }
        if (m_stop)
            return true;
    }
    return true;
}

bool Transmitter::sendCharacter(unsigned char character)
{
    // After a stop, the rest of a run passes through here unsent until play() checks the flag.
    if (m_stop)
        return true;
    if (m_pacing == Pacing::LineRate)
        m_clock.waitForNextCharacter();
    switch (m_send(character)) {
    case Line::Sent::Taken:
    case Line::Sent::Stopped: return true;
    case Line::Sent::Dropped:
        // Nobody listening: with no pacing, wait one character time anyway
        // rather than spin on the refusals.
        if (m_pacing == Pacing::Fast)
            m_clock.sleepFor(LineClock::kCharacterTime);
        return true;
    case Line::Sent::Failed: break;
    }
    return false;
}
