#include "MachineLineKeeper.h"

#include "DeviceNames.h"
#include "LineWatch.h"
#include "OpenerLook.h"
#include "PortLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The lock file that Qt Serial Port made for us, and what it says: the
// device's, in the first lock folder that names this process.
std::pair<QString, QByteArray> ourLockFile(const QString& device, const QStringList& folders)
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& folder : folders) {
        const QString path =
            QFileInfo(folder).canonicalFilePath() + QLatin1Char('/') + lockFileName(device);
        const int file = ::open(deviceNameBytes(path).constData(),
                                O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (file < 0)
            continue;
        char buffer[512];
        const ssize_t length = ::read(file, buffer, sizeof buffer);
        ::close(file);
        const QByteArray text(buffer, qMax<ssize_t>(length, 0));
        if (const auto owner = parseLockFile(text); owner && owner->pid == self)
            return {path, text};
    }
    return {};
}

// The pacing of the looks by the system's monotonic clock.
class LookTimer : public AbstractLookTimer {
public:
    explicit LookTimer(QObject* parent = nullptr) : AbstractLookTimer(parent)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &AbstractLookTimer::due);
    }
    Clock::time_point now() const override { return Clock::now(); }
    void start(std::chrono::milliseconds span) override { m_timer.start(span); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

MachineLineKeeper::Parts MachineLineKeeper::machineParts()
{
    Parts parts;
    parts.watch = std::make_unique<LineWatch>();
    parts.aheadWatch = std::make_unique<LineWatch>();
    parts.look = std::make_unique<OpenerLook>();
    parts.lookTimer = std::make_unique<LookTimer>();
    return parts;
}

MachineLineKeeper::MachineLineKeeper(QObject* parent) : MachineLineKeeper(machineParts(), parent) {}

MachineLineKeeper::MachineLineKeeper(Parts parts, QObject* parent)
    : LineKeeper(parent), m_parts(std::move(parts)), m_kept(m_parts.lookGap)
{
    connect(m_parts.watch.get(), &AbstractLineWatch::deviceTouched, this,
            [this] { takeWhileKept(KeptKnowledge::Event::Touched); });
    connect(m_parts.watch.get(), &AbstractLineWatch::lockFileGone, this,
            [this] { takeWhileKept(KeptKnowledge::Event::LockFileGone); });
    connect(m_parts.lookTimer.get(), &AbstractLookTimer::due, this,
            [this] { takeWhileKept(KeptKnowledge::Event::PaceDue); });
    connect(m_parts.aheadWatch.get(), &AbstractLineWatch::deviceTouched, this,
            [this] { follow(m_ahead.take(AheadKnowledge::Event::Touched)); });
}

MachineLineKeeper::~MachineLineKeeper()
{
    // No answer reaches a keeper that is going.
    m_parts.look->cancel();
}

std::optional<PortFailure> MachineLineKeeper::claim(const QString& name, const QString& device,
                                                    const LinePlaces& places)
{
    // The look ahead, if one is under way, goes on for this claim.
    m_ahead.take(AheadKnowledge::Event::ClaimDropped);
    if (m_ahead.state() != AheadKnowledge::State::Looking)
        m_parts.look->cancel();
    m_held.release();
    ++m_claims;
    m_name = name;
    m_device = device;
    m_places = places;
    // Refused from outside, the line is never opened: the program that
    // holds it would see our open as another reader.
    if (auto failure = m_parts.check(guard()))
        return failure;
    m_parts.aheadWatch->readEvents();
    if (device != m_aheadDevice) {
        // Nothing is known of this one: its own look replaces one ahead.
        m_ahead.take(AheadKnowledge::Event::GivenUp);
        lookForOthers();
        return std::nullopt;
    }
    switch (m_ahead.take(AheadKnowledge::Event::Claim)) {
    case AheadKnowledge::Then::TakeLineNow:
        if (auto failure = takeLine())
            return failure;
        QMetaObject::invokeMethod(
            this,
            [this, claimed = m_claims] {
                if (claimed == m_claims && m_held.isOpen())
                    Q_EMIT lookDone(std::nullopt);
            },
            Qt::QueuedConnection);
        break;
    case AheadKnowledge::Then::LookForClaim: lookForOthers(); break;
    default: break; // the look ahead answers for it
    }
    return std::nullopt;
}

std::optional<PortFailure> MachineLineKeeper::takeLine()
{
    const bool watched = m_device == m_aheadDevice;
    m_parts.aheadWatch->readEvents();
    const AheadKnowledge::State before = m_ahead.state();
    LineGuard::Claim claim = m_parts.take(guard());
    // Our own open is no other program's.
    m_parts.aheadWatch->readEvents();
    if (watched)
        m_ahead.restore(before);
    if (claim.failure)
        return claim.failure;
    m_held = std::move(claim.line);
    return std::nullopt;
}

void MachineLineKeeper::lookForOthers()
{
    // Only a holder that stays refuses the line: a program that opens it
    // and closes it again at once, over and over, is no reader.
    m_parts.look->startStaying(deviceNameBytes(m_device), 0, [this](std::optional<qint64> opener) {
        // A terminal program may hold the line with no lock at all; its
        // bytes and ours would be split between us. Root sees every such
        // holder, an ordinary user those of their own.
        if (opener) {
            Q_EMIT lookDone(PortFailure::HeldOpen{LineGuard::holderOf(opener)});
            return;
        }
        Q_EMIT lookDone(takeLine());
    });
}

void MachineLineKeeper::keep()
{
    m_parts.aheadWatch->stop();
    m_ahead.kept();
    m_aheadDevice.clear();
    std::tie(m_lockFile, m_lockText) = ourLockFile(m_device, m_parts.lockFolders);
    m_parts.watch->start(m_device, m_lockFile);
    takeWhileKept(KeptKnowledge::Event::Kept);
}

void MachineLineKeeper::release()
{
    const bool wasKept = m_kept.state() != KeptKnowledge::State::NotKept;
    // Nobody else had the line when last looked, and no look is due.
    const bool quiet = m_kept.released();
    m_ahead.take(AheadKnowledge::Event::GivenUp);
    m_parts.look->cancel();
    m_parts.watch->stop();
    m_parts.lookTimer->stop();
    m_held.release();
    ++m_claims; // an answer on its way is none
    m_lockFile.clear();
    m_lockText.clear();
    if (!wasKept)
        return;
    // The line we held: watched from now on, it is known free if it was.
    m_aheadDevice = m_device;
    m_ahead.released(quiet && m_parts.aheadWatch->start(m_device, {}));
}

void MachineLineKeeper::lookAhead(const QString& device)
{
    if (m_kept.state() != KeptKnowledge::State::NotKept || m_parts.look->isLooking())
        return;
    if (device == m_aheadDevice && !m_ahead.wantsLook())
        return;
    m_aheadDevice = device;
    m_ahead.unwatched();
    // Watched before the look, so that an open during it is not missed.
    if (!m_parts.aheadWatch->start(device, {}))
        return;
    m_ahead.take(AheadKnowledge::Event::Watched);
    m_parts.look->start(deviceNameBytes(device), [this](std::optional<qint64> opener) {
        follow(m_ahead.take(opener ? AheadKnowledge::Event::AnsweredHeld
                                   : AheadKnowledge::Event::AnsweredFree));
    });
}

void MachineLineKeeper::follow(AheadKnowledge::Then then)
{
    switch (then) {
    case AheadKnowledge::Then::TakeLine: Q_EMIT lookDone(takeLine()); break;
    case AheadKnowledge::Then::LookForClaim: lookForOthers(); break;
    // Nothing more to learn until the next look: a storm of opens wakes
    // nothing.
    case AheadKnowledge::Then::PauseWatch: m_parts.aheadWatch->pause(); break;
    case AheadKnowledge::Then::TakeLineNow:
    case AheadKnowledge::Then::WaitForAnswer:
    case AheadKnowledge::Then::Nothing: break;
    }
}

void MachineLineKeeper::takeWhileKept(KeptKnowledge::Event event, qint64 opener)
{
    follow(m_kept.take(event, m_parts.lookTimer->now(), opener));
}

void MachineLineKeeper::follow(KeptKnowledge::Then then)
{
    // The events wait until the look that covers them.
    if (then.pauseWatch)
        m_parts.watch->pause();
    if (then.lookAgain) {
        m_parts.watch->resume();
        m_parts.look->startStaying(
            deviceNameBytes(m_device), m_kept.toldOf(), [this](std::optional<qint64> opener) {
                takeWhileKept(KeptKnowledge::Event::Answered, opener.value_or(0));
            });
    }
    if (then.pace)
        m_parts.lookTimer->start(*then.pace);
    if (then.remakeLockFile)
        remakeLockFile();
    // Told last, when the keeper is done with its own parts.
    switch (then.tell) {
    case KeptKnowledge::Tell::Other:
        Q_EMIT othersChanged(PortWarning{{}, LineGuard::holderOf(m_kept.toldOf())});
        break;
    case KeptKnowledge::Tell::None: Q_EMIT othersChanged(std::nullopt); break;
    case KeptKnowledge::Tell::Nothing: break;
    }
}

void MachineLineKeeper::remakeLockFile()
{
    if (m_lockFile.isEmpty())
        return;
    // While we hold the line the lock file says so, whoever removed it.
    const int file = ::open(deviceNameBytes(m_lockFile).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    const ssize_t written = ::write(file, m_lockText.constData(), size_t(m_lockText.size()));
    Q_UNUSED(written);
    ::close(file);
}

std::unique_ptr<LineKeeper> makeMachineLineKeeper()
{
    return std::make_unique<MachineLineKeeper>();
}
