#include "Recorder.h"

#include "CsvLine.h"
#include "PrintableText.h"
#include "RecordText.h"
#include "RecordTime.h"
#include "RecordWriter.h"

Recorder::Recorder(RecordWriter& writer, Sources sources)
    : m_writer(&writer), m_sources(std::move(sources))
{
}

Recorder::Recorder(Sources sources) : m_sources(std::move(sources)) {}

void Recorder::onFailure(FailureHandler handler)
{
    if (m_writer)
        m_writer->onFailure(std::move(handler));
}

void Recorder::finish()
{
    recordPort(false, std::nullopt);
    if (m_writer)
        m_writer->flushBeforeEnd();
}

void Recorder::showReceivedText(const QString& text)
{
    if (m_shown)
        m_shown->showReceivedText(text);
}

void Recorder::setLampLit(Lamp lamp, bool lit)
{
    if (m_shown)
        m_shown->setLampLit(lamp, lit);
    // Putting out a lamp other than the one held changes nothing, so the new lamp may be lit
    // before the old one goes out.
    if (lit)
        m_setLit = lamp;
    else if (m_setLit == lamp)
        m_setLit.reset();
}

void Recorder::deviceLampsSet(LampsSetBy by)
{
    if (m_shown)
        m_shown->deviceLampsSet(by);
    if (m_setLit == m_recordedLit)
        return;
    m_recordedLit = m_setLit;
    if (m_setLit)
        write(recordText::device(*m_setLit), recordText::change(*m_setLit));
    else
        write(recordText::bothDevices(),
              by == LampsSetBy::Decoding ? recordText::outByCommand() : recordText::outWhenIdle());
}

void Recorder::showPort(bool open, const std::optional<PortReason>& reason)
{
    if (m_shown)
        m_shown->showPort(open, reason);
    recordPort(open, reason);
}

void Recorder::recordPort(bool open, const std::optional<PortReason>& reason)
{
    // The port the line is about: the one open until now, or the one that
    // was to open.
    const bool wasOpen = m_openPort.has_value();
    const int port = wasOpen ? *m_openPort : m_sources.port();
    if (open != wasOpen)
        m_openPort = open ? std::optional(port) : std::nullopt;

    // The port is told of when its state or its reason changes: a reason
    // that stays while the state changes is not news.
    const QString why = reason ? m_sources.reason(*reason) : QString();
    if (reason && (open == wasOpen || why != m_recordedReason)) {
        m_recordedReason = why;
        write(recordText::port(port), why);
    } else if (open != wasOpen) {
        if (open)
            m_recordedReason.clear();
        write(recordText::port(port), open ? recordText::portOpened() : recordText::portClosed());
    } else if (open && !reason && !m_recordedReason.isEmpty()) {
        // A reason while the port stays open is a warning: its end is news.
        m_recordedReason.clear();
        write(recordText::port(port), recordText::othersGone());
    }
}

void Recorder::write(const QString& device, const QString& change)
{
    // A reason names devices and programs: shown, never acted on, where the
    // record is read on a terminal.
    const QStringList fields{recordTime(m_sources.clock()), device, printable(change)};
    if (m_onLine)
        m_onLine(fields);
    if (m_writer)
        m_writer->add(csvLine(fields));
}
