/*
 * Moves lines from a bounded queue into the record's file as fast as it takes them. add() queues a
 * line and starts writeWaiting(), which runs until the queue is empty, the file takes nothing, or
 * a failure stops the record for good. After a write that took nothing, a socket notifier calls it
 * again once there is room.
 */
#include "RecordWriter.h"

#include "CsvLine.h"
#include "RecordText.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

RecordWriter::RecordWriter(RecordFile file, QObject* parent)
    : QObject(parent), m_file(std::move(file))
{
}

RecordWriter::~RecordWriter() = default;

void RecordWriter::add(QByteArray line)
{
    if (m_stopped)
        return;
    m_waiting.push(std::move(line));
    // An enabled notifier means that the reader is full, so the line only waits its turn.
    if (!m_readerReady || !m_readerReady->isEnabled())
        writeWaiting();
}

void RecordWriter::flushBeforeEnd()
{
    const QDeadlineTimer deadline(kLastFlushMs);
    writeWaiting();
    while (!m_stopped && !m_waiting.isEmpty() && !deadline.hasExpired() &&
           m_file.waitWritable(int(deadline.remainingTime())))
        writeWaiting();
}

void RecordWriter::writeWaiting()
{
    while (!m_stopped && !m_waiting.isEmpty()) {
        // Only between lines: a notice or a change of file in the middle of one would tear it.
        if (m_waiting.atLineStart()) {
            if (m_waiting.lost() > 0)
                sayLost();
            if (const auto replaced = m_file.followPath()) {
                if (replaced->stage != RecordFailure::Stage::Replaced)
                    return fail(*replaced);
                if (m_onFailure)
                    m_onFailure(*replaced);
            }
        }
        const auto written = m_file.write(m_waiting.front());
        if (const auto* failure = std::get_if<RecordFailure>(&written))
            return fail(*failure);
        const qsizetype taken = std::get<qsizetype>(written);
        if (taken == 0)
            return watchReader(true);
        m_waiting.taken(taken);
    }
    watchReader(false);
}

// In the place of the lines lost, with the time of the newest of them.
void RecordWriter::sayLost()
{
    const QByteArray& newest = m_waiting.newestLost();
    // A copy of its own, because takeLost() below clears the line that newest refers to.
    const QString time = QString::fromUtf8(newest.left(newest.indexOf(',')));
    m_waiting.putFirst(
        csvLine({time, recordText::recordItself(), recordText::linesLost(m_waiting.takeLost())}));
}

void RecordWriter::fail(const RecordFailure& failure)
{
    // Set before the callback runs, so an add() made from there does nothing.
    m_stopped = true;
    m_waiting.clear();
    watchReader(false);
    if (m_onFailure)
        m_onFailure(failure);
}

void RecordWriter::watchReader(bool watch)
{
    if (!m_readerReady && watch && m_file.streamDescriptor() >= 0) {
        m_readerReady =
            new QSocketNotifier(m_file.streamDescriptor(), QSocketNotifier::Write, this);
        connect(m_readerReady, &QSocketNotifier::activated, this, &RecordWriter::writeWaiting);
    }
    if (m_readerReady)
        m_readerReady->setEnabled(watch);
}
