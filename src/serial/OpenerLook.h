#pragma once

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// The look for another program that has a device open, on a thread of its
// own: it reads every descriptor of every process, which on a busy machine
// takes long, and the window must not wait for it. The answer comes back on
// this object's thread; a look cancelled, replaced or outlived by this object
// answers nothing.
class OpenerLook : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<qint64> opener)>;

    using QObject::QObject;
    ~OpenerLook() override { cancel(); }

    // Looks for an opener of the device other than this process; a look under
    // way is dropped.
    void start(const QByteArray& device, Done done);
    void cancel();
    bool isLooking() const { return static_cast<bool>(m_done); }

private:
    void finish(quint64 look, std::optional<qint64> opener);

    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    quint64 m_look = 0; // the look whose answer is awaited
    Done m_done;
};
