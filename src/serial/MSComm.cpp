#include "MSComm.h"

#include "LineGuard.h"
#include "PortName.h"

MSComm::MSComm(QObject* parent) : QObject(parent)
{
    apply(*parseSerialSettings(m_settingsText));
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    connect(&m_port, &QSerialPort::readyRead, this, &MSComm::dataArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &MSComm::noteError);
}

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
    apply(*parsed);
    return true;
}

void MSComm::apply(const SerialSettings& settings)
{
    m_port.setBaudRate(settings.baudRate);
    m_port.setParity(settings.parity);
    m_port.setDataBits(settings.dataBits);
    m_port.setStopBits(settings.stopBits);
}

QString MSComm::device() const
{
    return deviceForPort(m_commPort);
}

void MSComm::setPortOpen(bool open)
{
    if (open == portOpen())
        return;
    if (!open) {
        m_port.close();
        return;
    }

    const QString device = this->device();
    m_lineDevice = device;
    LineGuard guard(device);
    if (const auto failure = guard.checkBefore()) {
        m_openError = failureText(*failure);
        return;
    }
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadOnly)) {
        m_openError = failureText(guard.openFailure(m_port.error()));
        m_port.clearError();
        return;
    }
    if (const auto failure = guard.takeLine(m_port)) {
        m_port.close();
        m_port.clearError();
        m_openError = failureText(*failure);
        return;
    }
    m_openError.clear();
    m_lineError.clear();
    // Reception starts now: what a pseudo-terminal kept while the port was
    // closed is gone, as on a real line.
    m_port.clear(QSerialPort::Input);
    // A line without modem lines (a pseudo-terminal) refuses these; that is
    // no reason to give up reception.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(false);
    m_port.clearError();
}

int MSComm::inBufferCount() const
{
    if (!portOpen())
        return 0;
    return static_cast<int>(qMin<qint64>(m_port.bytesAvailable(), kMaxInBufferCount));
}

QString MSComm::input()
{
    if (!portOpen())
        return {};
    // Not readAll(): on a serial port it allocates a read's worth of buffer
    // for every chunk, however short.
    const qint64 length = m_inputLen > 0 ? m_inputLen : m_port.bytesAvailable();
    const QByteArray bytes = m_port.read(length);
    return QString::fromLatin1(bytes);
}

void MSComm::noteError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (!portOpen() || !m_lineError.isEmpty())
        return;
    // Qt repeats a line error for as long as the port stays open, at full
    // speed; close it, but only once the port's own handler has returned.
    m_lineError = failureText(PortFailure(PortFailure::Kind::LineLost));
    QMetaObject::invokeMethod(this, &MSComm::closeAfterError, Qt::QueuedConnection);
}

void MSComm::closeAfterError()
{
    const QString reason = m_lineError;
    m_lineError.clear();
    if (!portOpen() || reason.isEmpty())
        return;
    m_port.close();
    m_port.clearError();
    Q_EMIT closedOnError(reason);
}
