#pragma once

#include "AbstractOpenerLook.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The look for another program that has a device open, on a thread of its
// own: it reads every descriptor of every process, which on a busy machine
// takes long, and the window must not wait for it. The answer comes back on
// this object's thread; a look cancelled, replaced or outlived by this object
// answers nothing.
class OpenerLook : public QObject, public AbstractOpenerLook {
    Q_OBJECT

public:
    // How a program that stays is told from one that opens and closes the
    // line at once: it still holds it at each of these checks after the look,
    // a second in all. A shell that opens the line in a loop, kept from the
    // processor for a moment on a busy machine, may be seen holding it for a
    // few tenths of a second; for a whole second, no longer.
    static constexpr int kStayChecks = 10;
    static constexpr std::chrono::milliseconds kStayCheckGap{100};

    using QObject::QObject;
    ~OpenerLook() override { cancel(); }

    void start(const QByteArray& device, Done done) override;
    void startStaying(const QByteArray& device, qint64 preferred, Done done) override;
    void cancel() override;
    bool isLooking() const override { return static_cast<bool>(m_done); }

private:
    // What the look's thread and this object share: the wish to stop, which
    // also ends a wait between checks at once.
    struct Stop {
        std::atomic<bool> cancelled = false;
        std::mutex mutex;
        std::condition_variable woken;
        // Waits, unless cancelled first; false when cancelled.
        bool wait(std::chrono::milliseconds span);
    };
    using Work = std::function<std::optional<qint64>(Stop& stop)>;

    void run(Work work, Done done);
    void finish(quint64 look, std::optional<qint64> opener);

    std::thread m_thread;
    std::shared_ptr<Stop> m_stop;
    quint64 m_look = 0; // the look whose answer is awaited
    Done m_done;
};
