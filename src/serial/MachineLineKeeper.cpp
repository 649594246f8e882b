#include "MachineLineKeeper.h"

#include "DeviceNames.h"
#include "LineGuard.h"

#ifdef Q_OS_UNIX
#include "LineWatch.h"
#include "PortLock.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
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
#endif

} // namespace

MachineLineKeeper::MachineLineKeeper(QObject* parent) : LineKeeper(parent)
{
#ifdef Q_OS_UNIX
    m_watch = new LineWatch(this);
    connect(m_watch, &LineWatch::deviceTouched, this, &MachineLineKeeper::lookAgain);
    connect(m_watch, &LineWatch::lockFileGone, this, &MachineLineKeeper::remakeLockFile);
#endif
}

MachineLineKeeper::~MachineLineKeeper() = default;

std::optional<PortFailure> MachineLineKeeper::claim(const QString& name, const QString& device,
                                                    const LinePlaces& places)
{
    release();
    m_name = name;
    m_device = device;
    m_places = places;
    const LineGuard guard(name, device, places);
    LineGuard::Claim claim = guard.claim();
    if (claim.failure && !claim.holderUnknown)
        return claim.failure;
    m_held = std::move(claim.line);
    const PortFailure::Kind heldAs =
        claim.holderUnknown ? PortFailure::Kind::HeldExclusive : PortFailure::Kind::HeldOpen;
    const bool refused = claim.holderUnknown;
    m_look.start(deviceNameBytes(device), [this, guard, heldAs, refused](auto opener) {
        // A terminal program may hold the line with no lock at all; its
        // bytes and ours would be split between us. Root sees every such
        // holder, an ordinary user those of their own.
        if (opener || refused) {
            m_held.release();
            Q_EMIT lookDone(guard.heldOpen(heldAs, opener));
            return;
        }
        Q_EMIT lookDone(std::nullopt);
    });
    return std::nullopt;
}

void MachineLineKeeper::keep()
{
#ifdef Q_OS_UNIX
    std::tie(m_lockFile, m_lockText) = ourLockFile(m_device);
    m_watch->start(m_device, m_lockFile);
#endif
}

void MachineLineKeeper::release()
{
    m_look.cancel();
#ifdef Q_OS_UNIX
    m_watch->stop();
#endif
    m_held.release();
    m_lockFile.clear();
    m_lockText.clear();
    m_toldOf = 0;
}

void MachineLineKeeper::lookAgain()
{
    m_look.start(deviceNameBytes(m_device), [this](std::optional<qint64> opener) {
        if (opener.value_or(0) == m_toldOf)
            return;
        m_toldOf = opener.value_or(0);
        if (!opener) {
            Q_EMIT othersChanged(std::nullopt);
            return;
        }
        const LineGuard guard(m_name, m_device, m_places);
        Q_EMIT othersChanged(guard.heldOpen(PortFailure::Kind::AlsoOpened, opener));
    });
}

void MachineLineKeeper::remakeLockFile()
{
#ifdef Q_OS_UNIX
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
#endif
}
