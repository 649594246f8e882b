/*
 * Keeps the queue within its bound by dropping the oldest event and handing its count on to the
 * next.
 */
#include "EventQueue.h"

void EventQueue::push(const QStringList& fields)
{
    m_events.push_back({fields, 0});
    if (size() <= m_bound)
        return;
    // With a bound of 2, pushing a, b, c and d leaves c first with dropped 2. The bound is at
    // least 1, so an event remains to carry the count.
    const qint64 dropped = m_events.front().dropped + 1;
    m_events.pop_front();
    m_events.front().dropped += dropped;
}

std::optional<EventQueue::Event> EventQueue::take()
{
    if (m_events.empty())
        return std::nullopt;
    Event event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}
