#include "SerialComponent.h"

#include "DeviceNames.h"
#include "LineKeeper.h"
#include "OpenFailure.h"
#include "PortName.h"
#include "QtSerialLine.h"

SerialComponent::SerialComponent(QObject* parent)
    : SerialComponent(std::make_unique<QtSerialLine>(), makeMachineLineKeeper(), parent)
{
}

SerialComponent::SerialComponent(std::unique_ptr<SerialLine> line,
                                 std::unique_ptr<LineKeeper> keeper, QObject* parent)
    : AbstractSerialComponent(parent), m_line(std::move(line)), m_keeper(std::move(keeper))
{
    connect(m_line.get(), &SerialLine::readyRead, this, &SerialComponent::dataArrived);
    connect(m_line.get(), &SerialLine::errorOccurred, this, &SerialComponent::noteError);
    connect(m_keeper.get(), &LineKeeper::lookDone, this, &SerialComponent::lookDone);
    connect(m_keeper.get(), &LineKeeper::othersChanged, this, &SerialComponent::othersChanged);
}

SerialComponent::~SerialComponent()
{
    // No look answers, and no watch tells, once the component goes.
    m_keeper->release();
}

bool SerialComponent::setCommPort(int port)
{
    if (port < 1 || portOpen())
        return false;
    if (m_opening)
        setPortOpen(false);
    m_commPort = port;
    lookAhead();
    return true;
}

bool SerialComponent::setSettings(const QString& text)
{
    const auto parsed = parseSerialSettings(text);
    if (!parsed)
        return false;
    setSettings(*parsed);
    m_settingsText = text; // as the program wrote it
    return true;
}

void SerialComponent::setSettings(const SerialSettings& settings)
{
    m_settingsText = serialSettingsText(settings);
    m_settings = settings;
    if (portOpen())
        m_line->setSettings(m_settings);
}

void SerialComponent::setPortConfiguration(const PortConfiguration& ports)
{
    m_ports = ports;
    if (!portOpen() && !m_opening)
        lookAhead();
}

void SerialComponent::holdLookAhead(bool held)
{
    m_lookAheadHeld = held;
    if (!held && !portOpen() && !m_opening)
        lookAhead();
}

void SerialComponent::lookAhead()
{
    // Looked at while the port is closed, the line can open at once later.
    if (!m_lookAheadHeld)
        m_keeper->lookAhead(realDevicePath(device()));
}

QString SerialComponent::device() const
{
    return deviceForPort(m_commPort, m_ports);
}

void SerialComponent::setPortOpen(bool open)
{
    if (!open) {
        if (m_opening) {
            m_opening = false;
            m_keeper->release();
        }
        if (portOpen())
            closeLine();
        return;
    }
    if (portOpen() || m_opening)
        return;

    m_lineDevice = device();
    m_lineTarget = realDevicePath(m_lineDevice);
    m_opening = true;
    if (const auto failure = m_keeper->claim(m_lineDevice, m_lineTarget, m_places)) {
        m_opening = false;
        return fail(*failure);
    }
}

void SerialComponent::lookDone(const std::optional<PortFailure>& held)
{
    if (!m_opening)
        return;
    m_opening = false;
    if (held) {
        m_keeper->release();
        return fail(*held);
    }
    if (const auto error = m_line->open(m_lineTarget, m_settings)) {
        m_keeper->release();
        return fail(openFailure(m_lineDevice, m_lineTarget, m_places, *error));
    }
    m_closingOnError = false;
    m_warning.reset();
    m_keeper->keep();
    // Reception starts now: what a pseudo-terminal kept while the port was
    // closed is gone, as on a real line.
    m_line->clearInput();
    // A line without modem lines (a pseudo-terminal) refuses these; that is
    // no reason to give up reception.
    m_line->setDataTerminalReady(true);
    m_line->setRequestToSend(false);
    Q_EMIT opened();
}

void SerialComponent::othersChanged(const std::optional<PortWarning>& other)
{
    if (!portOpen())
        return;
    // Reception goes on: the line is still ours to read, and the user, told,
    // can end the other program.
    m_warning = other;
    if (other) {
        m_warning->device = m_lineDevice;
        Q_EMIT warned(*m_warning);
    } else {
        Q_EMIT opened(); // the line is ours alone again
    }
}

void SerialComponent::closeLine()
{
    m_line->close();
    m_keeper->release();
    m_warning.reset();
}

void SerialComponent::fail(PortFailure failure)
{
    failure.device = m_lineDevice;
    if (auto* missing = std::get_if<PortFailure::Missing>(&failure.what))
        missing->port = m_commPort;
    Q_EMIT failed(failure);
}

int SerialComponent::inBufferCount() const
{
    if (!portOpen())
        return 0;
    return static_cast<int>(qMin<qint64>(m_line->bytesAvailable(), kMaxInBufferCount));
}

QString SerialComponent::input()
{
    if (!portOpen())
        return {};
    // Not readAll(): on a serial port it allocates a read's worth of buffer
    // for every chunk, however short.
    const qint64 length = m_inputLen > 0 ? m_inputLen : m_line->bytesAvailable();
    return QString::fromLatin1(m_line->read(length));
}

void SerialComponent::noteError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (!portOpen() || m_closingOnError)
        return;
    // Qt repeats a line error for as long as the port stays open, at full
    // speed; close it, but only once the port's own handler has returned.
    m_closingOnError = true;
    QMetaObject::invokeMethod(this, &SerialComponent::closeAfterError, Qt::QueuedConnection);
}

void SerialComponent::closeAfterError()
{
    if (!m_closingOnError)
        return;
    m_closingOnError = false;
    if (!portOpen())
        return;
    closeLine();
    fail(PortFailure::LineLost{});
}
