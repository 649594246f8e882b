/*
 * Keeps waiting lines in order within a bound, with one byte offset for how far the front line has
 * gone out.
 */
#include "LineQueue.h"

#include <utility>

void LineQueue::push(QByteArray line)
{
    m_lines.push_back(std::move(line));
    if (size() <= m_bound)
        return;
    // The oldest line, unless it has begun to go out: then the one after it.
    const auto dropped = m_lines.begin() + (m_taken > 0 ? 1 : 0);
    // Moved out before erase() destroys it. With a bound of 2, A partly out and B waiting, pushing
    // C drops B.
    m_newestLost = std::move(*dropped);
    m_lines.erase(dropped);
    ++m_lost;
}

void LineQueue::putFirst(QByteArray line)
{
    if (m_taken == 0)
        m_lines.push_front(std::move(line));
    else
        m_lines.insert(m_lines.begin() + 1, std::move(line));
}

QByteArrayView LineQueue::front() const
{
    return m_lines.empty() ? QByteArrayView() : QByteArrayView(m_lines.front()).sliced(m_taken);
}

void LineQueue::taken(qsizetype bytes)
{
    if (m_lines.empty())
        return;
    m_taken += bytes;
    if (m_taken >= m_lines.front().size()) {
        m_lines.pop_front();
        // The offset belongs to the front line alone, so the next one starts at zero.
        m_taken = 0;
    }
}

void LineQueue::clear()
{
    m_lines.clear();
    m_taken = 0;
}

qsizetype LineQueue::takeLost()
{
    m_newestLost.clear();
    return std::exchange(m_lost, 0);
}
