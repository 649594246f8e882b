#include "KeptKnowledge.h"

#include <QStringList>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using State = KeptKnowledge::State;
using Event = KeptKnowledge::Event;
using Clock = KeptKnowledge::Clock;

constexpr std::chrono::milliseconds kGap = 400ms;
const Clock::time_point kStart{std::chrono::hours(1)};

const char* nameOf(State state)
{
    switch (state) {
    case State::NotKept: return "not kept";
    case State::Quiet: return "quiet";
    case State::Pacing: return "pacing";
    case State::Looking: return "looking";
    case State::LookingStale: return "looking, touched";
    }
    return "?";
}

// What follows, in words: "pause the watch; pace 300 ms; tell of 4242".
QString wordsOf(const KeptKnowledge::Then& then, qint64 toldOf)
{
    QStringList words;
    if (then.pauseWatch)
        words << "pause the watch";
    if (then.lookAgain)
        words << "look again";
    if (then.pace)
        words << QStringLiteral("pace %1 ms").arg(then.pace->count());
    if (then.remakeLockFile)
        words << "make the lock file again";
    if (then.tell == KeptKnowledge::Tell::Other)
        words << QStringLiteral("tell of %1").arg(toldOf);
    if (then.tell == KeptKnowledge::Tell::None)
        words << "tell of nobody";
    return words.join("; ");
}

// Each state, reached by the events that lead there from the port's open;
// the look under way began at kStart.
KeptKnowledge reached(State state)
{
    KeptKnowledge knowledge(kGap);
    // The states are listed in the order this path reaches them.
    const Event path[] = {Event::Kept, Event::Touched, Event::PaceDue, Event::Touched};
    for (int step = 0; step < int(state); ++step)
        knowledge.take(path[step], kStart);
    return knowledge;
}

struct Row {
    State from;
    const char* event;
    State to;
    const char* then;
};
// Each event in each state, 100 ms after the look under way began; the
// answers are nobody (0) or the program 4242.
// clang-format off
constexpr Row kRows[] = {
    {State::NotKept, "kept", State::Quiet, ""},
    {State::NotKept, "touched", State::NotKept, ""},
    {State::NotKept, "pace due", State::NotKept, ""},
    {State::NotKept, "answered 0", State::NotKept, ""},
    {State::NotKept, "answered 4242", State::NotKept, ""},
    {State::NotKept, "lock file gone", State::NotKept, ""},
    // No look yet since the open: the first comes at once.
    {State::Quiet, "kept", State::Quiet, ""},
    {State::Quiet, "touched", State::Pacing, "pause the watch; pace 0 ms"},
    {State::Quiet, "pace due", State::Quiet, ""},
    {State::Quiet, "answered 0", State::Quiet, ""},
    {State::Quiet, "answered 4242", State::Quiet, ""},
    {State::Quiet, "lock file gone", State::Quiet, "make the lock file again"},
    {State::Pacing, "kept", State::Pacing, ""},
    {State::Pacing, "touched", State::Pacing, "pause the watch"},
    {State::Pacing, "pace due", State::Looking, "look again"},
    {State::Pacing, "answered 0", State::Pacing, ""},
    {State::Pacing, "answered 4242", State::Pacing, ""},
    {State::Pacing, "lock file gone", State::Pacing, "make the lock file again"},
    {State::Looking, "kept", State::Looking, ""},
    {State::Looking, "touched", State::LookingStale, "pause the watch"},
    {State::Looking, "pace due", State::Looking, ""},
    {State::Looking, "answered 0", State::Quiet, ""},
    {State::Looking, "answered 4242", State::Quiet, "tell of 4242"},
    {State::Looking, "lock file gone", State::Looking, "make the lock file again"},
    {State::LookingStale, "kept", State::LookingStale, ""},
    {State::LookingStale, "touched", State::LookingStale, "pause the watch"},
    {State::LookingStale, "pace due", State::LookingStale, ""},
    {State::LookingStale, "answered 0", State::Pacing, "pace 300 ms"},
    {State::LookingStale, "answered 4242", State::Pacing, "pace 300 ms; tell of 4242"},
    {State::LookingStale, "lock file gone", State::LookingStale, "make the lock file again"},
};
// clang-format on

KeptKnowledge::Then take(KeptKnowledge& knowledge, const QString& event, Clock::time_point now)
{
    if (event == "kept")
        return knowledge.take(Event::Kept, now);
    if (event == "touched")
        return knowledge.take(Event::Touched, now);
    if (event == "pace due")
        return knowledge.take(Event::PaceDue, now);
    if (event == "lock file gone")
        return knowledge.take(Event::LockFileGone, now);
    return knowledge.take(Event::Answered, now, event.section(' ', -1).toLongLong());
}

} // namespace

// What the keeper knows of the line's other openers while the port is kept
// open, and when it looks again: each event arriving in each state.
class TestKeptKnowledge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachEventInEachState_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("then");
        for (const Row& row : kRows)
            QTest::addRow("%s, %s", nameOf(row.from), row.event)
                << int(row.from) << QString::fromUtf8(row.event) << int(row.to)
                << QString::fromUtf8(row.then);
    }
    void eachEventInEachState()
    {
        QFETCH(int, from);
        QFETCH(QString, event);
        KeptKnowledge knowledge = reached(State(from));
        QCOMPARE(knowledge.state(), State(from));
        const auto then = take(knowledge, event, kStart + 100ms);
        QTEST(wordsOf(then, knowledge.toldOf()), "then");
        QTEST(int(knowledge.state()), "to");
    }

    // At most one look per gap: the next after an answer waits for what is
    // left of the gap since that look began, and none after it.
    void theNextLookWaitsForTheRestOfTheGap_data()
    {
        QTest::addColumn<int>("since"); // ms since the last look began
        QTest::addColumn<int>("pace");
        QTest::newRow("at once") << 0 << 400;
        QTest::newRow("a little later") << 100 << 300;
        QTest::newRow("just before the gap's end") << 399 << 1;
        QTest::newRow("at the gap's end") << 400 << 0;
        QTest::newRow("long after") << 60000 << 0;
    }
    void theNextLookWaitsForTheRestOfTheGap()
    {
        QFETCH(int, since);
        KeptKnowledge knowledge = reached(State::Looking);
        knowledge.take(Event::Answered, kStart + 10ms);
        const auto then = knowledge.take(Event::Touched, kStart + std::chrono::milliseconds(since));
        QVERIFY(then.pace);
        QTEST(int(then.pace->count()), "pace");
    }

    // Told once per change of the one that stays: a new one, and nobody once
    // it is gone.
    void toldOnlyOfAChange()
    {
        KeptKnowledge knowledge = reached(State::Looking);
        QCOMPARE(knowledge.take(Event::Answered, kStart, 4242).tell, KeptKnowledge::Tell::Other);
        QCOMPARE(knowledge.toldOf(), 4242);
        using Tell = KeptKnowledge::Tell;
        const std::pair<qint64, Tell> answers[] = {
            {4242, Tell::Nothing}, {4343, Tell::Other}, {0, Tell::None}, {0, Tell::Nothing}};
        for (const auto& [answer, tell] : answers) {
            knowledge.take(Event::Touched, kStart);
            knowledge.take(Event::PaceDue, kStart);
            QCOMPARE(knowledge.take(Event::Answered, kStart, answer).tell, tell);
            QCOMPARE(knowledge.toldOf(), answer);
        }
    }

    // Let go, the line may be known free only if nobody had it when last
    // looked and no look was due or under way; kept again, nothing of before
    // holds.
    void releasedQuietOnlyWhenNobodyCame_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("toldOf");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("quiet, nobody told of") << int(State::Quiet) << qint64(0) << true;
        QTest::newRow("quiet, another told of") << int(State::Quiet) << qint64(4242) << false;
        QTest::newRow("a look due") << int(State::Pacing) << qint64(0) << false;
        QTest::newRow("a look under way") << int(State::Looking) << qint64(0) << false;
        QTest::newRow("touched during the look") << int(State::LookingStale) << qint64(0) << false;
        QTest::newRow("never kept") << int(State::NotKept) << qint64(0) << false;
    }
    void releasedQuietOnlyWhenNobodyCame()
    {
        QFETCH(int, state);
        QFETCH(qint64, toldOf);
        KeptKnowledge knowledge = reached(State(state));
        if (toldOf) {
            knowledge = reached(State::Looking);
            knowledge.take(Event::Answered, kStart, toldOf);
        }
        QTEST(knowledge.released(), "quiet");
        QCOMPARE(knowledge.state(), State::NotKept);
        QCOMPARE(knowledge.toldOf(), 0);
        knowledge.take(Event::Kept, kStart);
        QCOMPARE(wordsOf(knowledge.take(Event::Touched, kStart + 10ms), 0),
                 QString("pause the watch; pace 0 ms"));
    }
};

QTEST_APPLESS_MAIN(TestKeptKnowledge)
#include "tst_keptknowledge.moc"
