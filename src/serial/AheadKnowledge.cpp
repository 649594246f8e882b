/*
 * Steps the state on each event the keeper reports while the port is closed, and returns the one
 * action the caller must then carry out. A claim takes the line, waits for the look under way, or
 * is sent to look for itself. A touch during a look spoils its answer, which then cannot lead to
 * Free.
 */
#include "AheadKnowledge.h"

bool AheadKnowledge::wantsLook() const
{
    return m_state == State::Unwatched || m_state == State::Touched;
}

AheadKnowledge::Then AheadKnowledge::take(Event event)
{
    using S = State;
    using E = Event;
    switch (m_state) {
    case S::Unwatched:
        if (event == E::Watched)
            m_state = S::Looking;
        return event == E::Claim ? Then::LookForClaim : Then::Nothing;
    case S::Looking:
        switch (event) {
        case E::AnsweredFree: m_state = S::Free; return Then::Nothing;
        case E::AnsweredHeld:
        case E::GivenUp: m_state = S::Touched; return Then::Nothing;
        // The answer still to come may predate this touch; Touched ignores it.
        case E::Touched: m_state = S::Touched; return Then::PauseWatch;
        case E::Claim: m_state = S::ClaimWaits; return Then::WaitForAnswer;
        case E::Watched:
        case E::ClaimDropped: return Then::Nothing;
        }
        break;
    case S::ClaimWaits:
        switch (event) {
        case E::AnsweredFree: m_state = S::Free; return Then::TakeLine;
        // A held answer does not refuse the claim: it makes its own look first.
        case E::AnsweredHeld: m_state = S::Touched; return Then::LookForClaim;
        case E::Touched: m_state = S::ClaimWaitsStale; return Then::PauseWatch;
        case E::Claim: return Then::WaitForAnswer;
        case E::ClaimDropped: m_state = S::Looking; return Then::Nothing;
        case E::GivenUp: m_state = S::Touched; return Then::Nothing;
        case E::Watched: return Then::Nothing;
        }
        break;
    case S::ClaimWaitsStale:
        switch (event) {
        // Even a free answer may be older than the touch, so the claim must look for itself.
        case E::AnsweredFree:
        case E::AnsweredHeld:
        case E::Claim: m_state = S::Touched; return Then::LookForClaim;
        case E::Touched: return Then::PauseWatch;
        case E::ClaimDropped:
        case E::GivenUp: m_state = S::Touched; return Then::Nothing;
        case E::Watched: return Then::Nothing;
        }
        break;
    case S::Free:
        if (event == E::Touched) {
            m_state = S::Touched;
            return Then::PauseWatch;
        }
        // The state stays Free, so a later claim with no touch in between is answered the same
        // way.
        return event == E::Claim ? Then::TakeLineNow : Then::Nothing;
    case S::Touched:
        if (event == E::Watched)
            m_state = S::Looking;
        if (event == E::Touched)
            return Then::PauseWatch;
        return event == E::Claim ? Then::LookForClaim : Then::Nothing;
    }
    Q_UNREACHABLE();
    return Then::Nothing;
}
