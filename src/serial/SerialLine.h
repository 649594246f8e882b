#pragma once

#include "PortFailure.h"
#include "SerialSettings.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <optional>

// The serial line as the serial component drives it: opened for reading only,
// its modem lines set, its bytes read. Qt Serial Port stands behind it in the
// program.
// The port's error as the failure carries it: the same numbers.
constexpr failures::PortError portErrorOf(QSerialPort::SerialPortError error)
{
    return failures::PortError(int(error));
}
static_assert(portErrorOf(QSerialPort::NoError) == failures::PortError::None);
static_assert(portErrorOf(QSerialPort::DeviceNotFoundError) == failures::PortError::DeviceNotFound);
static_assert(portErrorOf(QSerialPort::PermissionError) == failures::PortError::Permission);
static_assert(portErrorOf(QSerialPort::OpenError) == failures::PortError::Open);
static_assert(portErrorOf(QSerialPort::WriteError) == failures::PortError::Write);
static_assert(portErrorOf(QSerialPort::ReadError) == failures::PortError::Read);
static_assert(portErrorOf(QSerialPort::ResourceError) == failures::PortError::Resource);
static_assert(portErrorOf(QSerialPort::UnsupportedOperationError) ==
              failures::PortError::UnsupportedOperation);
static_assert(portErrorOf(QSerialPort::UnknownError) == failures::PortError::Unknown);
static_assert(portErrorOf(QSerialPort::TimeoutError) == failures::PortError::Timeout);
static_assert(portErrorOf(QSerialPort::NotOpenError) == failures::PortError::NotOpen);

class SerialLine : public QObject {
    Q_OBJECT

public:
    // Why an open failed: the port's own error kind, and errno where the
    // system gave one (0 otherwise).
    struct OpenError {
        QSerialPort::SerialPortError kind = QSerialPort::UnknownError;
        int systemError = 0;
    };

    using QObject::QObject;

    // Opens the device read-only at these settings; nothing when it opened.
    virtual std::optional<OpenError> open(const QString& device,
                                          const SerialSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Applies new settings to an open line.
    virtual void setSettings(const SerialSettings& settings) = 0;
    // Throws away what the line received until now.
    virtual void clearInput() = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    // False where the line has no such modem line (a pseudo-terminal).
    virtual bool setDataTerminalReady(bool set) = 0;
    virtual bool setRequestToSend(bool set) = 0;
    // The open line's descriptor; -1 where there is none.
    virtual qintptr handle() const = 0;

Q_SIGNALS:
    void readyRead();
    // The line failed, as Qt Serial Port names it: ResourceError for an
    // unplugged adapter, ReadError for a failed read.
    void errorOccurred(QSerialPort::SerialPortError error);
};
