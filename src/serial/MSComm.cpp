#include "MSComm.h"

#include "DeviceNames.h"
#include "LineGuard.h"
#include "PortName.h"
#include "QtSerialLine.h"

MSComm::MSComm(QObject* parent) : MSComm(std::make_unique<QtSerialLine>(), parent) {}

MSComm::MSComm(std::unique_ptr<SerialLine> line, QObject* parent)
    : QObject(parent), m_line(std::move(line))
{
    connect(m_line.get(), &SerialLine::readyRead, this, &MSComm::dataArrived);
    connect(m_line.get(), &SerialLine::errorOccurred, this, &MSComm::noteError);
}

MSComm::~MSComm() = default;

bool MSComm::setCommPort(int port)
{
    if (port < 1 || portOpen())
        return false;
    m_commPort = port;
    return true;
}

bool MSComm::setSettings(const QString& text)
{
    const auto parsed = parseSerialSettings(text);
    if (!parsed)
        return false;
    m_settingsText = text;
    m_settings = *parsed;
    if (portOpen())
        m_line->setSettings(m_settings);
    return true;
}

QString MSComm::device() const
{
    return deviceForPort(m_commPort, m_ports);
}

void MSComm::setPortOpen(bool open)
{
    if (open == portOpen())
        return;
    if (!open) {
        m_line->close();
        return;
    }

    m_lineDevice = device();
    const QString real = realDevicePath(m_lineDevice);
    const LineGuard guard(m_lineDevice, real);
    if (const auto failure = guard.refuseIfLocked())
        return fail(*failure);
    if (const auto error = m_line->open(real, m_settings))
        return fail(guard.openFailure(*error));
    if (const auto failure = guard.takeLine(m_line->handle())) {
        m_line->close();
        return fail(*failure);
    }
    m_closingOnError = false;
    // Reception starts now: what a pseudo-terminal kept while the port was
    // closed is gone, as on a real line.
    m_line->clearInput();
    // A line without modem lines (a pseudo-terminal) refuses these; that is
    // no reason to give up reception.
    m_line->setDataTerminalReady(true);
    m_line->setRequestToSend(false);
    Q_EMIT opened();
}

void MSComm::fail(PortFailure failure)
{
    failure.device = m_lineDevice;
    Q_EMIT failed(failure);
}

int MSComm::inBufferCount() const
{
    if (!portOpen())
        return 0;
    return static_cast<int>(qMin<qint64>(m_line->bytesAvailable(), kMaxInBufferCount));
}

QString MSComm::input()
{
    if (!portOpen())
        return {};
    // Not readAll(): on a serial port it allocates a read's worth of buffer
    // for every chunk, however short.
    const qint64 length = m_inputLen > 0 ? m_inputLen : m_line->bytesAvailable();
    return QString::fromLatin1(m_line->read(length));
}

void MSComm::noteError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (!portOpen() || m_closingOnError)
        return;
    // Qt repeats a line error for as long as the port stays open, at full
    // speed; close it, but only once the port's own handler has returned.
    m_closingOnError = true;
    QMetaObject::invokeMethod(this, &MSComm::closeAfterError, Qt::QueuedConnection);
}

void MSComm::closeAfterError()
{
    if (!m_closingOnError)
        return;
    m_closingOnError = false;
    if (!portOpen())
        return;
    m_line->close();
    fail(PortFailure(PortFailure::Kind::LineLost));
}
