#pragma once

#include <QStringList>

#include <deque>
#include <optional>

// The events that wait for the broker, oldest first, at most `bound` of
// them: past it the oldest goes, and the event that then comes first says
// how many went before it.
class EventQueue {
public:
    struct Event {
        QStringList fields; // the record line's time, source and event
        qint64 dropped = 0; // events dropped just before this one
    };

    explicit EventQueue(qsizetype bound) : m_bound(bound > 0 ? bound : 1) {}

    void push(const QStringList& fields);
    // The oldest event, taken out of the queue.
    std::optional<Event> take();
    bool isEmpty() const { return m_events.empty(); }
    qsizetype size() const { return qsizetype(m_events.size()); }

private:
    qsizetype m_bound;
    std::deque<Event> m_events;
};
