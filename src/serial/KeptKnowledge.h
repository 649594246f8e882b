#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

// What is known, while the port is kept open, of other programs that have
// the device open too, and when to look for them again. Plain logic: the
// keeper watches, looks and keeps the time, and tells this what happened;
// this says what follows. At most one look per gap, and always one after the
// last open or close: however many come, the looks are never put off for
// good, and a look under way is never cancelled by them.
//
// The states, and each event's transition; an event not listed leaves the
// state as it is and asks nothing:
//
//   NotKept       the port is not kept open
//     kept                     -> Quiet
//   Quiet         the watch awake; the last look's answer holds (none yet
//                 after the claim's own)
//     touched                  -> Pacing         pause the watch, pace the look
//     lock file gone           -> Quiet          make the lock file again
//   Pacing        the line touched since the last look began; the watch
//                 paused, the pacing timer running
//     touched                  -> Pacing         pause the watch
//     pace due                 -> Looking        resume the watch, look again
//     lock file gone           -> Pacing         make the lock file again
//   Looking       a look under way, the watch awake
//     touched                  -> LookingStale   pause the watch
//     answered                 -> Quiet          tell
//     lock file gone           -> Looking        make the lock file again
//   LookingStale  the same, the line touched since the look began; the watch
//                 paused
//     touched                  -> LookingStale   pause the watch
//     answered                 -> Pacing         pace the look, tell
//     lock file gone           -> LookingStale   make the lock file again
//
// Where: "pace the look" starts the pacing timer for what is left of the gap
// since the last look began (nothing, before the first); "look again" looks
// for an opener that stays, the one told of first; "tell" says, if the answer
// is another opener than the one last told of, that one, or that there is
// none now. Released, any state goes to NotKept: quiet (the line may be known
// free from then on) if it was Quiet with nobody told of.
class KeptKnowledge {
public:
    using Clock = std::chrono::steady_clock;

    enum class State { NotKept, Quiet, Pacing, Looking, LookingStale };
    enum class Event {
        Kept,         // the port is kept open, the device watched
        Touched,      // a program opened or closed the device
        PaceDue,      // the pacing timer ran out
        Answered,     // the look is done: the opener that stays, or none (0)
        LockFileGone, // another program removed our lock file
    };
    enum class Tell {
        Nothing,
        Other, // another program has the line open too: toldOf()
        None,  // nobody has it open besides us now
    };
    // What the keeper does next, in this order.
    struct Then {
        bool pauseWatch = false; // nothing more to learn until the next look
        bool lookAgain = false;  // resume the watch, then look
        // Start the pacing timer for this span.
        std::optional<std::chrono::milliseconds> pace;
        bool remakeLockFile = false;
        Tell tell = Tell::Nothing;

        bool operator==(const Then&) const = default;
    };

    explicit KeptKnowledge(std::chrono::milliseconds gap) : m_gap(gap) {}

    State state() const { return m_state; }
    // The other opener last told of, or 0.
    qint64 toldOf() const { return m_toldOf; }

    // `opener` is the answer's, for Answered.
    Then take(Event event, Clock::time_point now, qint64 opener = 0);
    // The port lets go of the line: whether nobody else had it when last
    // looked, and no look was due or under way.
    bool released();

private:
    // What is left of the gap since the last look began.
    std::chrono::milliseconds restOfGap(Clock::time_point now) const;
    Tell told(qint64 opener);

    std::chrono::milliseconds m_gap;
    State m_state = State::NotKept;
    qint64 m_toldOf = 0;
    std::optional<Clock::time_point> m_lookBegan; // while kept
};
