/*
 * Feeds the far end from a writer thread that the first send() or stream() starts. Callers change
 * the queue or the pattern under m_mutex and wake the thread, which takes one character, waits for
 * its time without the lock, then writes it. stop() is final, as m_stop is never reset.
 */
#include "PacedLine.h"

#include <algorithm>

PacedLine::PacedLine(PtyPair& pty) : m_pty(pty) {}

PacedLine::~PacedLine()
{
    stop();
}

void PacedLine::send(const QByteArray& characters)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue += characters;
    }
    startWriter();
}

void PacedLine::stream(const QByteArray& pattern)
{
    {
        const std::lock_guard lock(m_mutex);
        m_pattern = pattern;
    }
    startWriter();
}

void PacedLine::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
        m_pattern.clear();
    }
    // The lock is released by now: the writer needs it to see m_stop and return, or join() would
    // wait for ever.
    m_work.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

std::optional<PacedLine::Clock::time_point>
PacedLine::lastWriteBefore(Clock::time_point moment) const
{
    const std::lock_guard lock(m_mutex);
    // The first write later than `moment`. With writes at 10, 20 and 30 ms, 25 and 20 both give
    // 20, and 5 gives none.
    const auto after = std::upper_bound(m_writtenAt.begin(), m_writtenAt.end(), moment);
    if (after == m_writtenAt.begin())
        return std::nullopt;
    return *(after - 1);
}

void PacedLine::startWriter()
{
    if (!m_writer.joinable() && !m_stop)
        m_writer = std::thread([this] { run(); });
    m_work.notify_all();
}

void PacedLine::run()
{
    bool idle = true;
    while (true) {
        char character = 0;
        {
            std::unique_lock lock(m_mutex);
            if (m_queue.isEmpty() && m_pattern.isEmpty())
                idle = true;
            m_work.wait(lock,
                        [this] { return m_stop || !m_queue.isEmpty() || !m_pattern.isEmpty(); });
            if (m_stop)
                return;
            // The pattern is copied whole, so characters from send() follow the round under way.
            if (m_queue.isEmpty())
                m_queue = m_pattern;
            character = m_queue.front();
            m_queue.remove(0, 1);
        }
        // After a silence the next character goes at once, not in a burst
        // that catches up with the time lost.
        if (std::exchange(idle, false))
            m_clock.restart();
        m_clock.waitForNextCharacter();
        const std::lock_guard lock(m_mutex);
        // stop() may have come during the wait; the character already taken is then dropped.
        if (m_stop)
            return;
        m_pty.send(QByteArray(1, character));
        m_writtenAt.push_back(Clock::now());
        ++m_sent;
    }
}
