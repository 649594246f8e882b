/*
 * Paces the looks for other openers while the port is kept open. A touch leads through Pacing to a
 * look, whose answer told() compares with the opener last told of. The caller passes in the time
 * and carries out the returned Then.
 */
#include "KeptKnowledge.h"

#include <algorithm>

KeptKnowledge::Then KeptKnowledge::take(Event event, Clock::time_point now, qint64 opener)
{
    using S = State;
    using E = Event;
    Then then;
    if (m_state == S::NotKept) {
        if (event == E::Kept)
            m_state = S::Quiet;
        return then;
    }
    switch (event) {
    case E::Kept: break;
    case E::LockFileGone: then.remakeLockFile = true; break;
    case E::Touched:
        then.pauseWatch = true;
        if (m_state == S::Quiet) {
            m_state = S::Pacing;
            then.pace = restOfGap(now);
        } else if (m_state == S::Looking) {
            m_state = S::LookingStale;
        }
        break;
    case E::PaceDue:
        if (m_state == S::Pacing) {
            m_state = S::Looking;
            // The gap counts from the look's start, so a slow look uses up part of it.
            m_lookBegan = now;
            then.lookAgain = true;
        }
        break;
    case E::Answered:
        if (m_state == S::Looking) {
            m_state = S::Quiet;
            then.tell = told(opener);
        } else if (m_state == S::LookingStale) {
            // The answer is still told, but the touch came after the look began, so another look
            // must follow.
            m_state = S::Pacing;
            then.pace = restOfGap(now);
            then.tell = told(opener);
        }
        break;
    }
    return then;
}

bool KeptKnowledge::released()
{
    const bool quiet = m_state == State::Quiet && m_toldOf == 0;
    m_state = State::NotKept;
    m_toldOf = 0;
    m_lookBegan.reset();
    return quiet;
}

std::chrono::milliseconds KeptKnowledge::restOfGap(Clock::time_point now) const
{
    if (!m_lookBegan)
        return std::chrono::milliseconds(0);
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - *m_lookBegan);
    // With a gap of 1000 ms, 300 ms since the start leaves 700; 1500 ms leaves 0, never a negative
    // span.
    return std::max(std::chrono::milliseconds(0), m_gap - since);
}

KeptKnowledge::Tell KeptKnowledge::told(qint64 opener)
{
    // An unchanged answer, including 0 after 0, is not told again.
    if (opener == m_toldOf)
        return Tell::Nothing;
    m_toldOf = opener;
    return opener ? Tell::Other : Tell::None;
}
