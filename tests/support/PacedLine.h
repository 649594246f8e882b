#pragma once

#include "PtyPair.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

// The far end of the cable as a real sender drives it: one character every
// 1/30 s, as at 300 bit/s, sent from the test's own event loop.
class PacedLine : public QObject {
    Q_OBJECT

public:
    static constexpr int kCharacterMs = 33;

    explicit PacedLine(PtyPair& pty) : m_pty(pty)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kCharacterMs);
        connect(&m_timer, &QTimer::timeout, this, &PacedLine::sendNext);
    }

    // Sends these characters once, after whatever is still queued.
    void send(const QByteArray& characters)
    {
        m_queue += characters;
        m_timer.start();
    }
    // Sends this pattern again and again until stop().
    void stream(const QByteArray& pattern)
    {
        m_pattern = pattern;
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
        m_queue.clear();
        m_pattern.clear();
    }
    qint64 sent() const { return m_sent; }

private:
    void sendNext()
    {
        if (m_queue.isEmpty())
            m_queue = m_pattern;
        if (m_queue.isEmpty()) {
            m_timer.stop();
            return;
        }
        m_pty.send(m_queue.first(1));
        m_queue.remove(0, 1);
        ++m_sent;
    }

    PtyPair& m_pty;
    QTimer m_timer;
    QByteArray m_queue;
    QByteArray m_pattern;
    qint64 m_sent = 0;
};
