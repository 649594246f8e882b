#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <deque>

// The record's lines that its reader has not taken yet, oldest first, up to
// a bound: past it the oldest line that no byte of has gone out is dropped
// and counted, so that a reader that stops reading costs a bounded memory
// and never tears a line it has begun.
class LineQueue {
public:
    explicit LineQueue(qsizetype bound) : m_bound(bound) {}

    void push(QByteArray line);
    // Goes before every line that waits; only between lines.
    void putFirst(QByteArray line);
    bool isEmpty() const { return m_lines.empty(); }
    qsizetype size() const { return qsizetype(m_lines.size()); }
    // Whether no byte of the oldest line has gone out yet.
    bool atLineStart() const { return m_taken == 0; }
    // What is left to go of the oldest line.
    QByteArrayView front() const;
    // The reader took this many more bytes of the oldest line; a line taken
    // whole leaves the queue.
    void taken(qsizetype bytes);
    void clear();

    // The lines dropped since the last takeLost(), and the newest of them.
    qsizetype lost() const { return m_lost; }
    const QByteArray& newestLost() const { return m_newestLost; }
    qsizetype takeLost();

private:
    std::deque<QByteArray> m_lines;
    qsizetype m_bound;
    qsizetype m_taken = 0; // bytes of the oldest line gone out
    qsizetype m_lost = 0;
    QByteArray m_newestLost;
};
