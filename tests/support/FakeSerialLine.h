#pragma once

#include "SerialLine.h"

#include <QStringList>

// A line that writes down what the serial component does with it: opens,
// closes and modem-line changes, in order. The test hands it bytes, refuses
// an open or the modem lines, and raises Qt's error kinds on it.
class FakeSerialLine : public SerialLine {
    Q_OBJECT

public:
    using SerialLine::SerialLine;

    QStringList calls;                // "open /dev/ttyUSB0 300", "DTR on", "RTS off", "close"
    std::optional<OpenError> refusal; // the next opens fail so
    bool refusesModemLines = false;   // as a pseudo-terminal does

    std::optional<OpenError> open(const QString& device, const SerialSettings& settings) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void setSettings(const SerialSettings&) override {}
    void clearInput() override { m_waiting.clear(); }
    qint64 bytesAvailable() const override { return m_waiting.size(); }
    QByteArray read(qint64 maxSize) override;
    bool setDataTerminalReady(bool set) override;
    bool setRequestToSend(bool set) override;
    qintptr handle() const override { return -1; }

    // Bytes come in on the line.
    void arrive(const QByteArray& bytes);
    // The line fails as Qt reports it.
    void raise(QSerialPort::SerialPortError error) { Q_EMIT errorOccurred(error); }

private:
    bool m_open = false;
    QByteArray m_waiting;
};
