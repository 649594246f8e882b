/*
 * Carries out the SerialLine interface on a QSerialPort, whose signals are passed on as the line's
 * own. Failures are returned to the caller, and the port's stored error is then cleared so that it
 * does not linger into later calls.
 */
#include "QtSerialLine.h"

#include "SystemError.h"

#include <type_traits>

QtSerialLine::QtSerialLine(QObject* parent) : SerialLine(parent)
{
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLine::errorOccurred);
}

std::optional<SerialLine::OpenError> QtSerialLine::open(const QString& device,
                                                        const SerialSettings& settings)
{
    // Set before the port opens, the values are kept by QSerialPort and applied as part of
    // opening.
    setSettings(settings);
    m_port.setPortName(device);
    if (m_port.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The error must be copied before clearError(), which resets it to NoError.
    const OpenError error{m_port.error(), systemErrorOf(m_port.errorString())};
    m_port.clearError();
    return error;
}

void QtSerialLine::close()
{
    m_port.close();
    m_port.clearError();
}

void QtSerialLine::setSettings(const SerialSettings& settings)
{
    m_port.setBaudRate(settings.baudRate);
    m_port.setParity(settings.parity);
    m_port.setDataBits(settings.dataBits);
    m_port.setStopBits(settings.stopBits);
}

void QtSerialLine::clearInput()
{
    m_port.clear(QSerialPort::Input);
}

bool QtSerialLine::setDataTerminalReady(bool set)
{
    const bool done = m_port.setDataTerminalReady(set);
    // A refusal, as by a pseudo-terminal, is told by the return value alone; the line stays open.
    m_port.clearError();
    return done;
}

bool QtSerialLine::setRequestToSend(bool set)
{
    const bool done = m_port.setRequestToSend(set);
    m_port.clearError();
    return done;
}

namespace {

// The system's handle as a number: a descriptor on Linux, a HANDLE on Windows.
template <typename Handle> qintptr asNumber(Handle handle)
{
    // The branch is chosen at compile time because neither cast compiles for both kinds of handle.
    if constexpr (std::is_pointer_v<Handle>)
        return reinterpret_cast<qintptr>(handle);
    else
        return static_cast<qintptr>(handle);
}

} // namespace

qintptr QtSerialLine::handle() const
{
    if (!m_port.isOpen())
        return -1;
    return asNumber(m_port.handle());
}
