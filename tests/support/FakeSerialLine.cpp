/*
 * Opens, closes and modem-line changes are logged in `calls` before the outcome is decided, so
 * refused ones show there too. arrive() and read() share m_waiting, first in, first out.
 */
#include "FakeSerialLine.h"

std::optional<SerialLine::OpenError> FakeSerialLine::open(const QString& device,
                                                          const SerialSettings& settings)
{
    calls << QStringLiteral("open %1 %2").arg(device).arg(settings.baudRate);
    if (refusal)
        return refusal;
    m_open = true;
    return std::nullopt;
}

void FakeSerialLine::close()
{
    calls << QStringLiteral("close");
    m_open = false;
}

QByteArray FakeSerialLine::read(qint64 maxSize)
{
    // With 5 bytes waiting, read(3) takes the first 3 and leaves 2.
    const QByteArray taken = m_waiting.first(qMin<qint64>(maxSize, m_waiting.size()));
    m_waiting.remove(0, taken.size());
    return taken;
}

bool FakeSerialLine::setDataTerminalReady(bool set)
{
    calls << (set ? QStringLiteral("DTR on") : QStringLiteral("DTR off"));
    return !refusesModemLines;
}

bool FakeSerialLine::setRequestToSend(bool set)
{
    calls << (set ? QStringLiteral("RTS on") : QStringLiteral("RTS off"));
    return !refusesModemLines;
}

void FakeSerialLine::arrive(const QByteArray& bytes)
{
    // Stored before the signal, so a slot called directly finds the bytes.
    m_waiting += bytes;
    Q_EMIT readyRead();
}
