#include "AheadKnowledge.h"

#include <QTest>

namespace {

using State = AheadKnowledge::State;
using Event = AheadKnowledge::Event;
using Then = AheadKnowledge::Then;

constexpr State kStates[] = {State::Unwatched,       State::Looking, State::ClaimWaits,
                             State::ClaimWaitsStale, State::Free,    State::Touched};
constexpr Event kEvents[] = {Event::Watched, Event::AnsweredFree, Event::AnsweredHeld,
                             Event::Touched, Event::Claim,        Event::ClaimDropped,
                             Event::GivenUp};

const char* nameOf(State state)
{
    switch (state) {
    case State::Unwatched: return "unwatched";
    case State::Looking: return "looking";
    case State::ClaimWaits: return "a claim waits";
    case State::ClaimWaitsStale: return "a claim waits, touched";
    case State::Free: return "free";
    case State::Touched: return "touched";
    }
    return "?";
}

const char* nameOf(Event event)
{
    switch (event) {
    case Event::Watched: return "watched";
    case Event::AnsweredFree: return "answered free";
    case Event::AnsweredHeld: return "answered held";
    case Event::Touched: return "touched";
    case Event::Claim: return "claim";
    case Event::ClaimDropped: return "claim dropped";
    case Event::GivenUp: return "given up";
    }
    return "?";
}

// Every transition that changes the state or asks for something, as the
// keeper's header writes them down; every other pair of a state and an event
// leaves the state and asks nothing.
struct Row {
    State from;
    Event event;
    State to;
    Then then;
};
constexpr Row kTransitions[] = {
    {State::Unwatched, Event::Watched, State::Looking, Then::Nothing},
    {State::Unwatched, Event::Claim, State::Unwatched, Then::LookForClaim},
    {State::Looking, Event::AnsweredFree, State::Free, Then::Nothing},
    {State::Looking, Event::AnsweredHeld, State::Touched, Then::Nothing},
    {State::Looking, Event::Touched, State::Touched, Then::PauseWatch},
    {State::Looking, Event::Claim, State::ClaimWaits, Then::WaitForAnswer},
    {State::Looking, Event::GivenUp, State::Touched, Then::Nothing},
    {State::ClaimWaits, Event::AnsweredFree, State::Free, Then::TakeLine},
    {State::ClaimWaits, Event::AnsweredHeld, State::Touched, Then::LookForClaim},
    {State::ClaimWaits, Event::Touched, State::ClaimWaitsStale, Then::PauseWatch},
    {State::ClaimWaits, Event::Claim, State::ClaimWaits, Then::WaitForAnswer},
    {State::ClaimWaits, Event::ClaimDropped, State::Looking, Then::Nothing},
    {State::ClaimWaits, Event::GivenUp, State::Touched, Then::Nothing},
    {State::ClaimWaitsStale, Event::AnsweredFree, State::Touched, Then::LookForClaim},
    {State::ClaimWaitsStale, Event::AnsweredHeld, State::Touched, Then::LookForClaim},
    {State::ClaimWaitsStale, Event::Touched, State::ClaimWaitsStale, Then::PauseWatch},
    {State::ClaimWaitsStale, Event::Claim, State::Touched, Then::LookForClaim},
    {State::ClaimWaitsStale, Event::ClaimDropped, State::Touched, Then::Nothing},
    {State::ClaimWaitsStale, Event::GivenUp, State::Touched, Then::Nothing},
    {State::Free, Event::Touched, State::Touched, Then::PauseWatch},
    {State::Free, Event::Claim, State::Free, Then::TakeLineNow},
    {State::Touched, Event::Watched, State::Looking, Then::Nothing},
    {State::Touched, Event::Touched, State::Touched, Then::PauseWatch},
    {State::Touched, Event::Claim, State::Touched, Then::LookForClaim},
};

} // namespace

// What the keeper knows of the line's other openers while the port is
// closed: each event arriving in each state.
class TestAheadKnowledge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachEventInEachState_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("then");
        for (const State from : kStates)
            for (const Event event : kEvents) {
                Row row{from, event, from, Then::Nothing};
                for (const Row& transition : kTransitions)
                    if (transition.from == from && transition.event == event)
                        row = transition;
                QTest::addRow("%s, %s", nameOf(from), nameOf(event))
                    << int(from) << int(event) << int(row.to) << int(row.then);
            }
    }
    void eachEventInEachState()
    {
        QFETCH(int, from);
        QFETCH(int, event);
        AheadKnowledge knowledge;
        knowledge.restore(State(from));
        QTEST(int(knowledge.take(Event(event))), "then");
        QTEST(int(knowledge.state()), "to");
    }

    // A look ahead is worth making only where nothing holds: never twice at
    // once, and never while the device is known free.
    void looksOnlyWhereNothingHolds_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("wants");
        for (const State state : kStates)
            QTest::newRow(nameOf(state))
                << int(state) << (state == State::Unwatched || state == State::Touched);
    }
    void looksOnlyWhereNothingHolds()
    {
        QFETCH(int, state);
        AheadKnowledge knowledge;
        knowledge.restore(State(state));
        QTEST(knowledge.wantsLook(), "wants");
    }

    // The port kept open knows nothing of the closed line; let go, the line
    // is free only if nobody came meanwhile and it can be watched.
    void keptAndReleased_data()
    {
        QTest::addColumn<bool>("quietAndWatched");
        QTest::addColumn<int>("after");
        QTest::newRow("nobody came, watched") << true << int(State::Free);
        QTest::newRow("somebody came, or no watch") << false << int(State::Touched);
    }
    void keptAndReleased()
    {
        QFETCH(bool, quietAndWatched);
        AheadKnowledge knowledge;
        knowledge.restore(State::Free);
        knowledge.kept();
        QCOMPARE(knowledge.state(), State::Unwatched);
        knowledge.released(quietAndWatched);
        QTEST(int(knowledge.state()), "after");
    }

    // The usual way to an open at once: looked at ahead, found free, claimed,
    // the line taken without a look of its own.
    void lookAheadThenClaimTakesAtOnce()
    {
        AheadKnowledge knowledge;
        QCOMPARE(knowledge.take(Event::Watched), Then::Nothing);
        QCOMPARE(knowledge.take(Event::AnsweredFree), Then::Nothing);
        QCOMPARE(knowledge.take(Event::ClaimDropped), Then::Nothing);
        QCOMPARE(knowledge.take(Event::Claim), Then::TakeLineNow);
        // Our own open touches the line; the keeper puts the state back.
        const State before = knowledge.state();
        QCOMPARE(knowledge.take(Event::Touched), Then::PauseWatch);
        knowledge.restore(before);
        QCOMPARE(knowledge.state(), State::Free);
    }

    // A claim during the look waits for it; an open by another program in
    // between makes the answer stale, and the claim looks again for itself.
    void openDuringTheLookMakesTheClaimLookAgain()
    {
        AheadKnowledge knowledge;
        knowledge.take(Event::Watched);
        QCOMPARE(knowledge.take(Event::Claim), Then::WaitForAnswer);
        QCOMPARE(knowledge.take(Event::Touched), Then::PauseWatch);
        QCOMPARE(knowledge.take(Event::AnsweredFree), Then::LookForClaim);
        QCOMPARE(knowledge.state(), State::Touched);
    }
};

QTEST_APPLESS_MAIN(TestAheadKnowledge)
#include "tst_aheadknowledge.moc"
