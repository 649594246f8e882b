#pragma once

#include "AbstractLineWatch.h"

#include <QSocketNotifier>

#include <memory>

// Watches, while the port is open, the device for opens and closes by other
// programs, and the lock folder for the removal of our lock file, by the
// kernel's inotify: nothing runs while the line is quiet.
class LineWatch : public AbstractLineWatch {
    Q_OBJECT

public:
    using AbstractLineWatch::AbstractLineWatch;
    ~LineWatch() override;

    bool start(const QString& device, const QString& lockFile) override;
    void stop() override;
    void readEvents() override;
    // The events wait in the kernel meanwhile: a storm of opens costs
    // nothing until the next look.
    void pause() override;
    void resume() override;

private:
    void takeEvents(bool tellTouched);

    int m_inotify = -1;
    int m_deviceWatch = -1;
    int m_folderWatch = -1;
    QByteArray m_lockName;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
