#pragma once

#include "LineClock.h"
#include "PtyPair.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The far end of the cable as a real sender drives it: one character every
// 1/30 s, as at 300 bit/s, on the sender's own clock. It writes from a thread
// of its own, so the line keeps its pace whatever the window is doing.
class PacedLine {
public:
    using Clock = std::chrono::steady_clock;

    explicit PacedLine(PtyPair& pty);
    ~PacedLine();
    PacedLine(const PacedLine&) = delete;
    PacedLine& operator=(const PacedLine&) = delete;

    // Sends these characters once, after whatever is still queued.
    void send(const QByteArray& characters);
    // Sends this pattern again and again until stop().
    void stream(const QByteArray& pattern);
    // Ends the writing: once it returns, nothing more goes on the line.
    void stop();

    qint64 sent() const { return m_sent; }
    // When the last character before `moment` was written.
    std::optional<Clock::time_point> lastWriteBefore(Clock::time_point moment) const;

private:
    void run();
    void startWriter();

    PtyPair& m_pty;
    std::atomic<bool> m_stop{false};
    LineClock m_clock{m_stop};
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    QByteArray m_queue;                         // under m_mutex
    QByteArray m_pattern;                       // under m_mutex
    std::vector<Clock::time_point> m_writtenAt; // under m_mutex
    std::atomic<qint64> m_sent{0};
    std::thread m_writer;
};
