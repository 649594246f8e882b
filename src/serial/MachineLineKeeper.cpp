#include "MachineLineKeeper.h"

#include "DeviceNames.h"
#include "LineGuard.h"
#include "LineWatch.h"
#include "PortLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The lock file that Qt Serial Port made for us, and what it says: the
// device's, in the first lock folder that names this process.
std::pair<QString, QByteArray> ourLockFile(const QString& device)
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& folder : LinePlaces::machineLockFolders()) {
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

} // namespace

MachineLineKeeper::MachineLineKeeper(QObject* parent) : LineKeeper(parent)
{
    m_watch = new LineWatch(this);
    connect(m_watch, &LineWatch::deviceTouched, this, &MachineLineKeeper::deviceTouchedWhileKept);
    connect(m_watch, &LineWatch::lockFileGone, this, &MachineLineKeeper::remakeLockFile);
    m_aheadWatch = new LineWatch(this);
    connect(m_aheadWatch, &LineWatch::deviceTouched, this, &MachineLineKeeper::deviceTouchedAhead);
    m_pace = new QTimer(this);
    m_pace->setSingleShot(true);
    connect(m_pace, &QTimer::timeout, this, &MachineLineKeeper::lookAgain);
}

MachineLineKeeper::~MachineLineKeeper() = default;

std::optional<PortFailure> MachineLineKeeper::claim(const QString& name, const QString& device,
                                                    const LinePlaces& places)
{
    // The look ahead, if one is under way, goes on for this claim.
    m_ahead.take(AheadKnowledge::Event::ClaimDropped);
    if (m_ahead.state() != AheadKnowledge::State::Looking)
        m_look.cancel();
    m_held.release();
    ++m_claims;
    m_name = name;
    m_device = device;
    m_places = places;
    // Refused from outside, the line is never opened: the program that
    // holds it would see our open as another reader.
    if (auto failure = LineGuard(name, device, places).check())
        return failure;
    m_aheadWatch->readEvents();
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
    m_aheadWatch->readEvents();
    const AheadKnowledge::State before = m_ahead.state();
    LineGuard::Claim claim = LineGuard(m_name, m_device, m_places).take();
    // Our own open is no other program's.
    m_aheadWatch->readEvents();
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
    m_look.startStaying(deviceNameBytes(m_device), 0, [this](std::optional<qint64> opener) {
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
    m_kept = true;
    m_aheadWatch->stop();
    m_ahead.kept();
    m_aheadDevice.clear();
    std::tie(m_lockFile, m_lockText) = ourLockFile(m_device);
    m_watch->start(m_device, m_lockFile);
}

void MachineLineKeeper::release()
{
    // Nobody else had the line when last looked, and no look is due.
    const bool quiet = m_kept && m_toldOf == 0 && !m_look.isLooking() && !m_lookDue;
    m_ahead.take(AheadKnowledge::Event::GivenUp);
    m_look.cancel();
    m_watch->stop();
    m_pace->stop();
    m_lookDue = false;
    m_lastLook.invalidate();
    m_held.release();
    ++m_claims; // an answer on its way is none
    m_lockFile.clear();
    m_lockText.clear();
    m_toldOf = 0;
    if (!m_kept)
        return;
    m_kept = false;
    // The line we held: watched from now on, it is known free if it was.
    m_aheadDevice = m_device;
    m_ahead.released(quiet && m_aheadWatch->start(m_device, {}));
}

void MachineLineKeeper::lookAhead(const QString& device)
{
    if (m_kept || m_look.isLooking())
        return;
    if (device == m_aheadDevice && !m_ahead.wantsLook())
        return;
    m_aheadDevice = device;
    m_ahead.unwatched();
    // Watched before the look, so that an open during it is not missed.
    if (!m_aheadWatch->start(device, {}))
        return;
    m_ahead.take(AheadKnowledge::Event::Watched);
    m_look.start(deviceNameBytes(device),
                 [this](std::optional<qint64> opener) { aheadLooked(opener); });
}

void MachineLineKeeper::aheadLooked(std::optional<qint64> opener)
{
    follow(m_ahead.take(opener ? AheadKnowledge::Event::AnsweredHeld
                               : AheadKnowledge::Event::AnsweredFree));
}

void MachineLineKeeper::deviceTouchedAhead()
{
    follow(m_ahead.take(AheadKnowledge::Event::Touched));
}

void MachineLineKeeper::follow(AheadKnowledge::Then then)
{
    switch (then) {
    case AheadKnowledge::Then::TakeLine: Q_EMIT lookDone(takeLine()); break;
    case AheadKnowledge::Then::LookForClaim: lookForOthers(); break;
    // Nothing more to learn until the next look: a storm of opens wakes
    // nothing.
    case AheadKnowledge::Then::PauseWatch: m_aheadWatch->pause(); break;
    case AheadKnowledge::Then::TakeLineNow:
    case AheadKnowledge::Then::WaitForAnswer:
    case AheadKnowledge::Then::Nothing: break;
    }
}

void MachineLineKeeper::deviceTouchedWhileKept()
{
    // The events wait in the kernel until the look that covers them.
    m_watch->pause();
    m_lookDue = true;
    paceLook();
}

void MachineLineKeeper::paceLook()
{
    if (!m_kept || !m_lookDue || m_look.isLooking() || m_pace->isActive())
        return;
    // At most one look per gap, and always one after the last open or
    // close: however many come, the looks are never put off for good.
    const qint64 since = m_lastLook.isValid() ? m_lastLook.elapsed() : kLookGap.count();
    m_pace->start(std::chrono::milliseconds(qMax<qint64>(0, kLookGap.count() - since)));
}

void MachineLineKeeper::lookAgain()
{
    if (!m_kept)
        return;
    m_lookDue = false;
    m_lastLook.start();
    m_watch->resume();
    m_look.startStaying(deviceNameBytes(m_device), m_toldOf, [this](std::optional<qint64> opener) {
        if (opener.value_or(0) != m_toldOf) {
            m_toldOf = opener.value_or(0);
            if (opener)
                Q_EMIT othersChanged(PortWarning{{}, LineGuard::holderOf(opener)});
            else
                Q_EMIT othersChanged(std::nullopt);
        }
        paceLook();
    });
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
