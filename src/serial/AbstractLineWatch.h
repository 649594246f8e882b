#pragma once

#include <QObject>
#include <QString>

// The line's keeper's watch on a device: opens and closes by other programs,
// and the removal of our lock file. Abstract, so that the keeper's own logic
// can be driven by a test that says what the watch sees.
class AbstractLineWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Watches the device, and the lock file when one is given; false when
    // the system gives no watch.
    virtual bool start(const QString& device, const QString& lockFile) = 0;
    virtual void stop() = 0;
    // Tells of what has happened so far, before the event loop would.
    virtual void readEvents() = 0;
    // Stops waking for events, which wait meanwhile.
    virtual void pause() = 0;
    // Wakes for events again; those that came while paused tell of the lock
    // file alone, since the look about to start covers the opens.
    virtual void resume() = 0;

Q_SIGNALS:
    // A program opened or closed the device.
    void deviceTouched();
    // Our lock file is gone: another program removed or renamed it.
    void lockFileGone();
};
