#include "KeeperOnFakes.h"
#include "PortLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using namespace std::chrono_literals;
using Ahead = AheadKnowledge::State;
using Kept = KeptKnowledge::State;

const QString kDevice = QStringLiteral("/dev/fake0");
const QString kOtherDevice = QStringLiteral("/dev/fake1");
constexpr std::chrono::milliseconds kGap = 400ms;
// How long after the look began the events of a kept look's rows come.
constexpr std::chrono::milliseconds kLater = 100ms;

QString nameOf(Ahead state)
{
    switch (state) {
    case Ahead::Unwatched: return "unwatched";
    case Ahead::Looking: return "looking";
    case Ahead::ClaimWaits: return "a claim waits";
    case Ahead::ClaimWaitsStale: return "a claim waits, touched";
    case Ahead::Free: return "free";
    case Ahead::Touched: return "touched";
    }
    return "?";
}

QString nameOf(Kept state)
{
    switch (state) {
    case Kept::NotKept: return "not kept";
    case Kept::Quiet: return "quiet";
    case Kept::Pacing: return "pacing";
    case Kept::Looking: return "looking";
    case Kept::LookingStale: return "looking, touched";
    }
    return "?";
}

// Each state of the keeper, and how the serial component and the line bring
// it there: a state is an earlier one and what came next.
struct Setup {
    const char* state;
    const char* from;
    std::function<void(KeeperOnFakes&)> then;
};
const Setup kSetups[] = {
    {"unwatched", nullptr, [](KeeperOnFakes&) {}},
    {"looking", "unwatched", [](KeeperOnFakes& k) { k.keeper->lookAhead(kDevice); }},
    {"a claim waits", "looking", [](KeeperOnFakes& k) { k.claim(kDevice); }},
    {"a claim waits, touched", "a claim waits", [](KeeperOnFakes& k) { k.aheadWatch->touch(); }},
    {"free", "looking", [](KeeperOnFakes& k) { k.look->answer(std::nullopt); }},
    {"touched", "looking", [](KeeperOnFakes& k) { k.look->answer(4242); }},
    {"a claim looks for itself", "touched", [](KeeperOnFakes& k) { k.claim(kDevice); }},
    // The look done and the line ours: the port opens on it, or fails to.
    {"free, the line taken", "free", [](KeeperOnFakes& k) { k.claim(kDevice); }},
    {"touched, the line taken", "a claim looks for itself",
     [](KeeperOnFakes& k) { k.look->answer(std::nullopt); }},
    {"unwatched, the line taken", "unwatched",
     [](KeeperOnFakes& k) {
         k.claim(kDevice);
         k.look->answer(std::nullopt);
     }},
    // The port open on the line.
    {"kept", "free, the line taken", [](KeeperOnFakes& k) { k.keeper->keep(); }},
    {"kept, pacing", "kept", [](KeeperOnFakes& k) { k.watch->touch(); }},
    {"kept, looking", "kept, pacing",
     [](KeeperOnFakes& k) {
         k.timer->runOut();
         k.timer->clock += kLater;
     }},
    {"kept, looking, touched", "kept, looking", [](KeeperOnFakes& k) { k.watch->touch(); }},
    {"kept, told of 4242", "kept, looking", [](KeeperOnFakes& k) { k.look->answer(4242); }},
    {"kept, told of 4242, pacing", "kept, told of 4242",
     [](KeeperOnFakes& k) { k.watch->touch(); }},
    {"kept, told of 4242, looking", "kept, told of 4242, pacing",
     [](KeeperOnFakes& k) {
         k.timer->runOut();
         k.timer->clock += kLater;
     }},
};

void bringTo(KeeperOnFakes& keeper, const QString& state)
{
    for (const Setup& setup : kSetups) {
        if (state != QLatin1String(setup.state))
            continue;
        if (setup.from)
            bringTo(keeper, QLatin1String(setup.from));
        setup.then(keeper);
        QCoreApplication::sendPostedEvents();
        return;
    }
    qFatal("no state %s", qPrintable(state));
}

// What the serial component, the line and the look do, as a row names it.
void deliver(KeeperOnFakes& k, const QString& event, const QString& lockFile)
{
    if (event == "claim") {
        k.claim(kDevice);
    } else if (event == "claim of another device") {
        k.claim(kOtherDevice);
    } else if (event == "claim refused") {
        k.refusal = PortFailure::Console{QStringLiteral("fake0")};
        k.claim(kDevice);
    } else if (event.startsWith("answered")) {
        const qint64 opener = event.section(' ', -1).toLongLong();
        if (!k.look->answer(opener ? std::optional<qint64>(opener) : std::nullopt))
            k.log << "no look to answer";
    } else if (event.startsWith("touched")) {
        if (event == "touched, the gap over")
            k.timer->clock += kGap;
        // Whichever watches the device sees it.
        k.watch->touch();
        k.aheadWatch->touch();
    } else if (event == "lock file gone") {
        QFile lock(lockFile);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const QByteArray says = lock.readAll();
        lock.close();
        QVERIFY(lock.remove());
        k.watch->removeLock();
        if (lock.open(QIODevice::ReadOnly) && lock.readAll() == says)
            k.log << "lock file made again";
    } else if (event == "pace due") {
        if (!k.timer->runOut())
            k.log << "no pace to run out";
    } else if (event == "look ahead") {
        k.keeper->lookAhead(kDevice);
    } else if (event == "look ahead at another device") {
        k.keeper->lookAhead(kOtherDevice);
    } else if (event == "keep") {
        k.keeper->keep();
    } else if (event == "release") {
        k.keeper->release();
    } else {
        QFAIL(qPrintable("no event " + event));
    }
    QCoreApplication::sendPostedEvents();
}

// Each event that can arrive in each state: what the keeper does, in order,
// and the states it is in after. An answer comes only while a look is under
// way, the pacing timer runs out only while it runs, the port is kept only
// once the line is taken, and the component claims and keeps no line that
// it keeps already.
struct Row {
    const char* from;
    const char* event;
    const char* effects; // "; " between them
    const char* ahead;
    const char* kept;
};
// clang-format off
constexpr Row kRows[] = {
    // While the port is closed: what is known ahead of a claim.
    {"unwatched", "claim", "look for one that stays on /dev/fake0", "unwatched", "not kept"},
    {"unwatched", "claim of another device", "look for one that stays on /dev/fake1", "unwatched", "not kept"},
    {"unwatched", "claim refused", "refused at once", "unwatched", "not kept"},
    {"unwatched", "touched", "", "unwatched", "not kept"},
    {"unwatched", "look ahead", "ahead watch started /dev/fake0; look at /dev/fake0", "looking", "not kept"},
    {"unwatched", "look ahead at another device", "ahead watch started /dev/fake1; look at /dev/fake1", "looking", "not kept"},
    {"unwatched", "release", "", "unwatched", "not kept"},

    {"looking", "claim", "", "a claim waits", "not kept"},
    {"looking", "claim of another device", "look for one that stays on /dev/fake1", "touched", "not kept"},
    {"looking", "claim refused", "refused at once", "looking", "not kept"},
    {"looking", "answered free", "", "free", "not kept"},
    {"looking", "answered held by 4242", "", "touched", "not kept"},
    {"looking", "touched", "ahead watch paused", "touched", "not kept"},
    {"looking", "look ahead", "", "looking", "not kept"},
    {"looking", "look ahead at another device", "", "looking", "not kept"},
    {"looking", "release", "look cancelled", "touched", "not kept"},

    {"a claim waits", "claim", "", "a claim waits", "not kept"},
    {"a claim waits", "claim of another device", "look for one that stays on /dev/fake1", "touched", "not kept"},
    {"a claim waits", "claim refused", "refused at once", "looking", "not kept"},
    {"a claim waits", "answered free", "line taken; ahead watch paused; done: free", "free", "not kept"},
    {"a claim waits", "answered held by 4242", "look for one that stays on /dev/fake0", "touched", "not kept"},
    {"a claim waits", "touched", "ahead watch paused", "a claim waits, touched", "not kept"},
    {"a claim waits", "look ahead", "", "a claim waits", "not kept"},
    {"a claim waits", "look ahead at another device", "", "a claim waits", "not kept"},
    {"a claim waits", "release", "look cancelled", "touched", "not kept"},

    {"a claim waits, touched", "claim", "look cancelled; look for one that stays on /dev/fake0", "touched", "not kept"},
    {"a claim waits, touched", "claim of another device", "look cancelled; look for one that stays on /dev/fake1", "touched", "not kept"},
    {"a claim waits, touched", "claim refused", "look cancelled; refused at once", "touched", "not kept"},
    {"a claim waits, touched", "answered free", "look for one that stays on /dev/fake0", "touched", "not kept"},
    {"a claim waits, touched", "answered held by 4242", "look for one that stays on /dev/fake0", "touched", "not kept"},
    // The watch paused: the opens wait, unread, until the next look.
    {"a claim waits, touched", "touched", "", "a claim waits, touched", "not kept"},
    {"a claim waits, touched", "look ahead", "", "a claim waits, touched", "not kept"},
    {"a claim waits, touched", "look ahead at another device", "", "a claim waits, touched", "not kept"},
    {"a claim waits, touched", "release", "look cancelled", "touched", "not kept"},

    // Our own open touches the line too, and changes nothing of what is known.
    {"free", "claim", "line taken; ahead watch paused; done: free", "free", "not kept"},
    {"free", "claim of another device", "look for one that stays on /dev/fake1", "free", "not kept"},
    {"free", "claim refused", "refused at once", "free", "not kept"},
    {"free", "touched", "ahead watch paused", "touched", "not kept"},
    {"free", "look ahead", "", "free", "not kept"},
    {"free", "look ahead at another device", "ahead watch started /dev/fake1; look at /dev/fake1", "looking", "not kept"},
    {"free", "release", "", "free", "not kept"},

    {"touched", "claim", "look for one that stays on /dev/fake0", "touched", "not kept"},
    {"touched", "claim of another device", "look for one that stays on /dev/fake1", "touched", "not kept"},
    {"touched", "claim refused", "refused at once", "touched", "not kept"},
    {"touched", "touched", "ahead watch paused", "touched", "not kept"},
    {"touched", "look ahead", "ahead watch started /dev/fake0; look at /dev/fake0", "looking", "not kept"},
    {"touched", "look ahead at another device", "ahead watch started /dev/fake1; look at /dev/fake1", "looking", "not kept"},
    {"touched", "release", "", "touched", "not kept"},

    // The claim's own look, for a holder that stays; a touch meanwhile is
    // one that the look sees.
    {"a claim looks for itself", "claim", "look cancelled; look for one that stays on /dev/fake0", "touched", "not kept"},
    {"a claim looks for itself", "claim of another device", "look cancelled; look for one that stays on /dev/fake1", "touched", "not kept"},
    {"a claim looks for itself", "claim refused", "look cancelled; refused at once", "touched", "not kept"},
    {"a claim looks for itself", "answered free", "line taken; ahead watch paused; done: free", "touched", "not kept"},
    {"a claim looks for itself", "answered held by 4242", "done: held open by 4242", "touched", "not kept"},
    {"a claim looks for itself", "touched", "ahead watch paused", "touched", "not kept"},
    {"a claim looks for itself", "look ahead", "", "touched", "not kept"},
    {"a claim looks for itself", "look ahead at another device", "", "touched", "not kept"},
    {"a claim looks for itself", "release", "look cancelled", "touched", "not kept"},

    // The line taken, the port opens on it, or fails to and lets it go.
    {"free, the line taken", "keep", "ahead watch stopped; watch started /dev/fake0, lock LCK..fake0", "unwatched", "quiet"},
    {"free, the line taken", "release", "", "free", "not kept"},
    {"touched, the line taken", "keep", "ahead watch stopped; watch started /dev/fake0, lock LCK..fake0", "unwatched", "quiet"},
    {"touched, the line taken", "release", "", "touched", "not kept"},
    {"unwatched, the line taken", "keep", "watch started /dev/fake0, lock LCK..fake0", "unwatched", "quiet"},
    {"unwatched, the line taken", "release", "", "unwatched", "not kept"},

    // While the port is kept open: a look at most once a gap, and always
    // one after the last open or close.
    {"kept", "touched", "watch paused; pace 0 ms", "unwatched", "pacing"},
    {"kept", "touched, the gap over", "watch paused; pace 0 ms", "unwatched", "pacing"},
    {"kept", "lock file gone", "lock file made again", "unwatched", "quiet"},
    {"kept", "look ahead", "", "unwatched", "quiet"},
    // Nobody came meanwhile: the line is known free, and watched.
    {"kept", "release", "watch stopped; ahead watch started /dev/fake0", "free", "not kept"},

    // The watch paused: an open, or the lock file's removal, waits until the
    // look.
    {"kept, pacing", "touched", "", "unwatched", "pacing"},
    {"kept, pacing", "lock file gone", "", "unwatched", "pacing"},
    {"kept, pacing", "pace due", "watch resumed; look for one that stays on /dev/fake0", "unwatched", "looking"},
    {"kept, pacing", "look ahead", "", "unwatched", "pacing"},
    {"kept, pacing", "release", "watch stopped; pace stopped", "touched", "not kept"},

    {"kept, looking", "touched", "watch paused", "unwatched", "looking, touched"},
    {"kept, looking", "lock file gone", "lock file made again", "unwatched", "looking"},
    {"kept, looking", "answered free", "", "unwatched", "quiet"},
    {"kept, looking", "answered held by 4242", "told of 4242", "unwatched", "quiet"},
    {"kept, looking", "look ahead", "", "unwatched", "looking"},
    {"kept, looking", "release", "look cancelled; watch stopped", "touched", "not kept"},

    // Opened during the look: the next waits for the rest of the gap.
    {"kept, looking, touched", "touched", "", "unwatched", "looking, touched"},
    {"kept, looking, touched", "lock file gone", "", "unwatched", "looking, touched"},
    {"kept, looking, touched", "answered free", "pace 300 ms", "unwatched", "pacing"},
    {"kept, looking, touched", "answered held by 4242", "pace 300 ms; told of 4242", "unwatched", "pacing"},
    {"kept, looking, touched", "look ahead", "", "unwatched", "looking, touched"},
    {"kept, looking, touched", "release", "look cancelled; watch stopped", "touched", "not kept"},

    {"kept, told of 4242", "touched", "watch paused; pace 300 ms", "unwatched", "pacing"},
    {"kept, told of 4242", "touched, the gap over", "watch paused; pace 0 ms", "unwatched", "pacing"},
    {"kept, told of 4242", "lock file gone", "lock file made again", "unwatched", "quiet"},
    {"kept, told of 4242", "look ahead", "", "unwatched", "quiet"},
    // Another program had the line: it is not known free once let go.
    {"kept, told of 4242", "release", "watch stopped", "touched", "not kept"},

    // The one told of is looked for first.
    {"kept, told of 4242, pacing", "touched", "", "unwatched", "pacing"},
    {"kept, told of 4242, pacing", "lock file gone", "", "unwatched", "pacing"},
    {"kept, told of 4242, pacing", "pace due", "watch resumed; look for one that stays on /dev/fake0, 4242 first", "unwatched", "looking"},
    {"kept, told of 4242, pacing", "look ahead", "", "unwatched", "pacing"},
    {"kept, told of 4242, pacing", "release", "watch stopped; pace stopped", "touched", "not kept"},

    // Told only of a change.
    {"kept, told of 4242, looking", "touched", "watch paused", "unwatched", "looking, touched"},
    {"kept, told of 4242, looking", "lock file gone", "lock file made again", "unwatched", "looking"},
    {"kept, told of 4242, looking", "answered free", "told of nobody", "unwatched", "quiet"},
    {"kept, told of 4242, looking", "answered held by 4242", "", "unwatched", "quiet"},
    {"kept, told of 4242, looking", "answered held by 4343", "told of 4343", "unwatched", "quiet"},
    {"kept, told of 4242, looking", "look ahead", "", "unwatched", "looking"},
    {"kept, told of 4242, looking", "release", "look cancelled; watch stopped", "touched", "not kept"},
};
// clang-format on

} // namespace

// The line's keeper on a watch, a look, a guard and a clock that the test
// plays: each event arriving in each state of the closed line and of the
// kept one, and what the keeper does then.
class TestMachineLineKeeper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_room = std::make_unique<QTemporaryDir>(QStringLiteral(TEST_ROOM "/keeper-XXXXXX"));
        QVERIFY(m_room->isValid());
        // Our lock file, as Qt Serial Port makes it for the port's open.
        m_lockFile = m_room->filePath(lockFileName(kDevice));
        QFile lock(m_lockFile);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(QCoreApplication::applicationPid()).rightJustified(10) +
                   '\n');
    }
    void cleanup() { m_room.reset(); }

    void eachEventInEachState_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("effects");
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<QString>("kept");
        for (const Row& row : kRows) {
            const QString effects = QString::fromUtf8(row.effects);
            QTest::addRow("%s, %s", row.from, row.event)
                << QString::fromUtf8(row.from) << QString::fromUtf8(row.event)
                << (effects.isEmpty() ? QStringList() : effects.split(QStringLiteral("; ")))
                << QString::fromUtf8(row.ahead) << QString::fromUtf8(row.kept);
        }
    }
    void eachEventInEachState()
    {
        QFETCH(QString, from);
        QFETCH(QString, event);
        KeeperOnFakes keeper(m_room->path(), kGap);
        bringTo(keeper, from);
        keeper.log.clear();
        deliver(keeper, event, m_lockFile);
        QTEST(keeper.log, "effects");
        QTEST(nameOf(keeper.keeper->aheadState()), "ahead");
        QTEST(nameOf(keeper.keeper->keptState()), "kept");
    }

    // Every state of the table is one that the keeper reaches, and each is
    // the one its name says.
    void eachStateIsReached_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<QString>("kept");
        const auto add = [](const char* state, const char* ahead, const char* kept) {
            QTest::newRow(state) << QString::fromUtf8(state) << QString::fromUtf8(ahead)
                                 << QString::fromUtf8(kept);
        };
        add("unwatched", "unwatched", "not kept");
        add("looking", "looking", "not kept");
        add("a claim waits", "a claim waits", "not kept");
        add("a claim waits, touched", "a claim waits, touched", "not kept");
        add("free", "free", "not kept");
        add("touched", "touched", "not kept");
        add("a claim looks for itself", "touched", "not kept");
        add("free, the line taken", "free", "not kept");
        add("touched, the line taken", "touched", "not kept");
        add("unwatched, the line taken", "unwatched", "not kept");
        add("kept", "unwatched", "quiet");
        add("kept, pacing", "unwatched", "pacing");
        add("kept, looking", "unwatched", "looking");
        add("kept, looking, touched", "unwatched", "looking, touched");
        add("kept, told of 4242", "unwatched", "quiet");
        add("kept, told of 4242, pacing", "unwatched", "pacing");
        add("kept, told of 4242, looking", "unwatched", "looking");
    }
    void eachStateIsReached()
    {
        QFETCH(QString, state);
        KeeperOnFakes keeper(m_room->path(), kGap);
        bringTo(keeper, state);
        QTEST(nameOf(keeper.keeper->aheadState()), "ahead");
        QTEST(nameOf(keeper.keeper->keptState()), "kept");
    }

    // Where the system gives no watch nothing can be known ahead: no look is
    // made, and a claim looks for itself.
    void withoutAWatchEachClaimLooks()
    {
        KeeperOnFakes keeper(m_room->path(), kGap);
        keeper.aheadWatch->refuses = true;
        keeper.keeper->lookAhead(kDevice);
        QCOMPARE(keeper.log, QStringList{"ahead watch started /dev/fake0"});
        QCOMPARE(keeper.keeper->aheadState(), Ahead::Unwatched);
        keeper.log.clear();
        keeper.claim(kDevice);
        QCOMPARE(keeper.log, QStringList{"look for one that stays on /dev/fake0"});
        QCOMPARE(keeper.keeper->aheadState(), Ahead::Unwatched);
    }

    // Let go quietly, the line is known free only where it can be watched.
    void releasedWithoutAWatchIsNotKnownFree()
    {
        KeeperOnFakes keeper(m_room->path(), kGap);
        bringTo(keeper, "kept");
        keeper.aheadWatch->refuses = true;
        keeper.keeper->release();
        QCOMPARE(keeper.keeper->aheadState(), Ahead::Touched);
    }

    // A claim refused, or released, in the middle of a take at once: the
    // answer on its way is none.
    void anAnswerOnItsWayAfterAReleaseIsNone()
    {
        KeeperOnFakes keeper(m_room->path(), kGap);
        bringTo(keeper, "free");
        keeper.log.clear();
        QVERIFY(!keeper.keeper->claim(kDevice, kDevice, LinePlaces{}));
        keeper.keeper->release();
        QCoreApplication::sendPostedEvents();
        QVERIFY2(!keeper.log.contains("done: free"), qPrintable(keeper.log.join("; ")));
    }

private:
    std::unique_ptr<QTemporaryDir> m_room;
    QString m_lockFile;
};

QTEST_GUILESS_MAIN(TestMachineLineKeeper)
#include "tst_machinelinekeeper.moc"
