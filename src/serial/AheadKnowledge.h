#pragma once

#include <QtGlobal>

// What is known, while the port is closed, of other programs that have the
// device open, and what a claim of the line does with it. Plain logic: the
// keeper looks, watches and takes the line, and tells this what happened;
// this says what follows.
//
// The states, and each event's transition; an event not listed leaves the
// state as it is and asks nothing:
//
//   Unwatched        nothing known, the device not watched
//     watched                  -> Looking            (the keeper starts the look)
//     claim                    -> Unwatched          look for the claim
//   Looking          a look ahead under way, the device watched
//     answered free            -> Free
//     answered held            -> Touched
//     touched                  -> Touched            pause the watch
//     claim                    -> ClaimWaits         wait for the answer
//     given up                 -> Touched
//   ClaimWaits       a claim waits for the look ahead
//     answered free            -> Free               take the line
//     answered held            -> Touched            look for the claim
//     touched                  -> ClaimWaitsStale    pause the watch
//     claim                    -> ClaimWaits         wait for the answer
//     claim dropped            -> Looking
//     given up                 -> Touched
//   ClaimWaitsStale  the same, the line touched during the look
//     answered (free or held)  -> Touched            look for the claim
//     touched                  -> ClaimWaitsStale    pause the watch
//     claim                    -> Touched            look for the claim
//     claim dropped, given up  -> Touched
//   Free             nobody had it open, and nobody has opened it since
//     touched                  -> Touched            pause the watch
//     claim                    -> Free               take the line at once
//   Touched          somebody had it open, or has opened or closed it since
//     watched                  -> Looking            (a new look ahead)
//     touched                  -> Touched            pause the watch
//     claim                    -> Touched            look for the claim
//
// Besides: while the port is kept open nothing of this holds (Unwatched;
// KeptKnowledge knows then); when it lets go of the line it kept, the device
// is Free if nobody came meanwhile and it is watched from then on, else
// Touched. Our own open touches the line too: the keeper puts back the state
// from before it.
class AheadKnowledge {
public:
    enum class State { Unwatched, Looking, ClaimWaits, ClaimWaitsStale, Free, Touched };
    enum class Event {
        Watched,      // the device is watched, and a look ahead begins
        AnsweredFree, // the look ahead found nobody
        AnsweredHeld, // the look ahead found another opener
        Touched,      // a program opened or closed the device
        Claim,        // the line is claimed, on this device
        ClaimDropped, // a new claim begins: the one waiting, if any, is over
        GivenUp,      // the look ahead is cancelled, or a claim's own look replaces it
    };
    enum class Then {
        Nothing,
        TakeLine,      // the look is done: take the line, and say so
        TakeLineNow,   // known free: take the line at once
        LookForClaim,  // nothing known: the claim looks for itself
        WaitForAnswer, // the look ahead answers for the claim
        PauseWatch,    // nothing more to learn until the next look
    };

    State state() const { return m_state; }
    // The state as it was before our own open touched the line.
    void restore(State state) { m_state = state; }
    // Whether a look ahead is worth making: not while one is under way or
    // the device is known free.
    bool wantsLook() const;

    Then take(Event event);
    // The port is kept open: what was known no longer holds.
    void kept() { m_state = State::Unwatched; }
    // The port let go of the line it kept: free if nobody came meanwhile and
    // the device is watched from now on.
    void released(bool quietAndWatched)
    {
        m_state = quietAndWatched ? State::Free : State::Touched;
    }
    // Watching the device failed: nothing can be known.
    void unwatched() { m_state = State::Unwatched; }

private:
    State m_state = State::Unwatched;
};
