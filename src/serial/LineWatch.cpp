/*
 * Turns the kernel's events on the device and on the lock folder into deviceTouched() and
 * lockFileGone(). start() sets up one inotify descriptor with up to two watches, and takeEvents()
 * empties it, called by the notifier or by resume(). pause() silences the notifier but keeps the
 * watches, while stop() drops everything.
 */
#include "LineWatch.h"

#include "DeviceNames.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

LineWatch::~LineWatch()
{
    stop();
}

bool LineWatch::start(const QString& device, const QString& lockFile)
{
    stop();
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0)
        return false;
    m_deviceWatch = ::inotify_add_watch(m_inotify, deviceNameBytes(device).constData(),
                                        IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    if (!lockFile.isEmpty()) {
        const QFileInfo lock(lockFile);
        m_lockName = deviceNameBytes(lock.fileName());
        // The folder reports every file removed from it, so the name is kept for takeEvents() to
        // pick out ours.
        m_folderWatch = ::inotify_add_watch(m_inotify, deviceNameBytes(lock.path()).constData(),
                                            IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_inotify, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &LineWatch::readEvents);
    // A lock folder that can't be watched doesn't count as a failure.
    return m_deviceWatch >= 0;
}

void LineWatch::stop()
{
    // The notifier must go before its descriptor is closed. Closing that also removes both
    // watches.
    m_notifier.reset();
    if (m_inotify >= 0)
        ::close(m_inotify);
    m_inotify = m_deviceWatch = m_folderWatch = -1;
    m_lockName.clear();
}

void LineWatch::pause()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
}

void LineWatch::resume()
{
    if (!m_notifier)
        return;
    // Opens and closes during the pause are dropped, but a removed lock file is still told.
    takeEvents(false);
    m_notifier->setEnabled(true);
}

void LineWatch::readEvents()
{
    takeEvents(true);
}

void LineWatch::takeEvents(bool tellTouched)
{
    bool touched = false;
    bool lockGone = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The descriptor doesn't block, so once it is empty read() fails and the loop ends.
        const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->wd == m_deviceWatch)
                touched = true;
            else if (event->wd == m_folderWatch && event->len > 0 &&
                     m_lockName == QByteArrayView(static_cast<const char*>(event->name)))
                lockGone = true;
            // Events vary in length: a header of 16 bytes with a padded name of 16 puts the next
            // one at 32.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    // Said once for a burst of events.
    if (lockGone)
        Q_EMIT lockFileGone();
    if (touched && tellTouched)
        Q_EMIT deviceTouched();
}
