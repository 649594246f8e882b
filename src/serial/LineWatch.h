#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

// Watches, while the port is open, the device for opens and closes by other
// programs, and the lock folder for the removal of our lock file, by the
// kernel's inotify: nothing runs while the line is quiet.
class LineWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~LineWatch() override;

    // Watches the device, and the lock file when one is given; false when
    // the system gives no watch.
    bool start(const QString& device, const QString& lockFile);
    void stop();
    // Tells of what has happened so far, before the event loop would.
    void readEvents();
    // Stops waking for events, which wait in the kernel meanwhile: a storm
    // of opens costs nothing until the next look.
    void pause();
    // Wakes for events again; those that came while paused tell of the lock
    // file alone, since the look about to start covers the opens.
    void resume();

Q_SIGNALS:
    // A program opened or closed the device.
    void deviceTouched();
    // Our lock file is gone: another program removed or renamed it.
    void lockFileGone();

private:
    void takeEvents(bool tellTouched);

    int m_inotify = -1;
    int m_deviceWatch = -1;
    int m_folderWatch = -1;
    QByteArray m_lockName;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
