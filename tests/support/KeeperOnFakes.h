#pragma once

#include "MachineLineKeeper.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <utility>

// The parts of the line's keeper, as a test plays them.
namespace keeperfakes {

// A watch whose events come when the test makes them: at once while it
// wakes, else waiting, as in the kernel, until read or resumed.
class FakeLineWatch : public AbstractLineWatch {
public:
    FakeLineWatch(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}

    bool refuses = false; // the system gives no watch

    bool start(const QString& device, const QString& lockFile) override
    {
        m_log << m_name + " started " + device +
                     (lockFile.isEmpty() ? QString() : ", lock " + QFileInfo(lockFile).fileName());
        m_device = refuses ? QString() : device;
        m_hasLock = !lockFile.isEmpty();
        m_paused = m_touched = m_lockGone = false;
        return !refuses;
    }
    void stop() override
    {
        if (isStarted())
            m_log << m_name + " stopped";
        m_device.clear();
        m_paused = m_touched = m_lockGone = false;
    }
    void readEvents() override { tell(true); }
    void pause() override
    {
        if (!isStarted())
            return;
        m_log << m_name + " paused";
        m_paused = true;
    }
    void resume() override
    {
        if (!isStarted())
            return;
        m_log << m_name + " resumed";
        m_paused = false;
        tell(false);
    }

    bool isStarted() const { return !m_device.isEmpty(); }
    // Another program opens or closes the device.
    void touch()
    {
        if (!isStarted())
            return;
        m_touched = true;
        if (!m_paused)
            tell(true);
    }
    // Our own open of the device: it waits to be read.
    void touchUnread(const QString& device)
    {
        if (isStarted() && device == m_device)
            m_touched = true;
    }
    // Another program removes our lock file.
    void removeLock()
    {
        if (!isStarted() || !m_hasLock)
            return;
        m_lockGone = true;
        if (!m_paused)
            tell(true);
    }

private:
    void tell(bool tellTouched)
    {
        const bool touched = std::exchange(m_touched, false);
        if (std::exchange(m_lockGone, false))
            Q_EMIT lockFileGone();
        if (touched && tellTouched)
            Q_EMIT deviceTouched();
    }

    QString m_name;
    QStringList& m_log;
    QString m_device; // while started
    bool m_hasLock = false;
    bool m_paused = false;
    bool m_touched = false;
    bool m_lockGone = false;
};

// A look that answers when the test says.
class FakeOpenerLook : public AbstractOpenerLook {
public:
    explicit FakeOpenerLook(QStringList& log) : m_log(log) {}

    void start(const QByteArray& device, Done done) override
    {
        m_log << "look at " + QString::fromLocal8Bit(device);
        m_done = std::move(done);
    }
    void startStaying(const QByteArray& device, qint64 preferred, Done done) override
    {
        m_log << "look for one that stays on " + QString::fromLocal8Bit(device) +
                     (preferred ? QStringLiteral(", %1 first").arg(preferred) : QString());
        m_done = std::move(done);
    }
    void cancel() override
    {
        if (m_done)
            m_log << "look cancelled";
        m_done = nullptr;
    }
    bool isLooking() const override { return static_cast<bool>(m_done); }

    // The look under way answers: false if none is.
    bool answer(std::optional<qint64> opener)
    {
        if (!m_done)
            return false;
        const Done done = std::exchange(m_done, nullptr);
        done(opener);
        return true;
    }

private:
    QStringList& m_log;
    Done m_done;
};

// A clock that moves, and a timer that runs out, when the test says.
class FakeLookTimer : public AbstractLookTimer {
public:
    explicit FakeLookTimer(QStringList& log) : m_log(log) {}

    Clock::time_point clock{std::chrono::hours(1)};

    Clock::time_point now() const override { return clock; }
    void start(std::chrono::milliseconds span) override
    {
        m_log << QStringLiteral("pace %1 ms").arg(span.count());
        m_active = true;
    }
    void stop() override
    {
        if (m_active)
            m_log << "pace stopped";
        m_active = false;
    }
    // The timer runs out: false if it was not running.
    bool runOut()
    {
        if (!std::exchange(m_active, false))
            return false;
        Q_EMIT due();
        return true;
    }

private:
    QStringList& m_log;
    bool m_active = false;
};

} // namespace keeperfakes

// The line's keeper itself, on parts that the test plays: each part writes
// down in one log what the keeper asks of it ("ahead watch paused", "look
// for one that stays on /dev/fake0", "pace 400 ms"), and the keeper's news
// go there too ("done: free", "told of 4242"); the watches see, the look
// answers and the pacing timer runs out when the test says.
struct KeeperOnFakes {
    QStringList log;
    keeperfakes::FakeLineWatch* watch = nullptr;      // while kept
    keeperfakes::FakeLineWatch* aheadWatch = nullptr; // while closed
    keeperfakes::FakeOpenerLook* look = nullptr;
    keeperfakes::FakeLookTimer* timer = nullptr;
    std::optional<PortFailure> refusal; // what the guard's check finds
    std::unique_ptr<MachineLineKeeper> keeper;

    // Our lock file is looked for in `lockFolder`, the looks paced by `gap`.
    KeeperOnFakes(const QString& lockFolder, std::chrono::milliseconds gap)
    {
        MachineLineKeeper::Parts parts;
        parts.watch = std::make_unique<keeperfakes::FakeLineWatch>("watch", log);
        parts.aheadWatch = std::make_unique<keeperfakes::FakeLineWatch>("ahead watch", log);
        parts.look = std::make_unique<keeperfakes::FakeOpenerLook>(log);
        parts.lookTimer = std::make_unique<keeperfakes::FakeLookTimer>(log);
        watch = static_cast<keeperfakes::FakeLineWatch*>(parts.watch.get());
        aheadWatch = static_cast<keeperfakes::FakeLineWatch*>(parts.aheadWatch.get());
        look = static_cast<keeperfakes::FakeOpenerLook*>(parts.look.get());
        timer = static_cast<keeperfakes::FakeLookTimer*>(parts.lookTimer.get());
        parts.check = [this](const LineGuard&) { return refusal; };
        parts.take = [this](const LineGuard&) {
            log << "line taken";
            // Our own open touches the line too.
            aheadWatch->touchUnread(m_claimed);
            return LineGuard::Claim{HeldLine::open("/dev/null"), std::nullopt};
        };
        parts.lookGap = gap;
        parts.lockFolders = {lockFolder};
        keeper = std::make_unique<MachineLineKeeper>(std::move(parts));
        QObject::connect(
            keeper.get(), &LineKeeper::lookDone, keeper.get(),
            [this](const std::optional<PortFailure>& held) {
                const auto* open = held ? std::get_if<PortFailure::HeldOpen>(&held->what) : nullptr;
                if (!held)
                    log << "done: free";
                else if (open)
                    log << QStringLiteral("done: held open by %1").arg(open->holder.pid);
                else
                    log << "done: refused";
            });
        QObject::connect(keeper.get(), &LineKeeper::othersChanged, keeper.get(),
                         [this](const std::optional<PortWarning>& other) {
                             log << (other ? QStringLiteral("told of %1").arg(other->holder.pid)
                                           : QStringLiteral("told of nobody"));
                         });
    }

    // The serial component claims the line: a refusal at once is written
    // down, and an answer that the keeper has sent on its way comes.
    void claim(const QString& device)
    {
        m_claimed = device;
        if (keeper->claim(device, device, LinePlaces{}))
            log << "refused at once";
        QCoreApplication::sendPostedEvents();
    }

private:
    QString m_claimed;
};
