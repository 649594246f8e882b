/*
 * Adapts one QSerialPort to the SerialLine interface: simple queries and reads go directly to the
 * port, the rest is in the source file.
 */
#pragma once

#include "SerialLine.h"

// The serial line through Qt Serial Port.
class QtSerialLine : public SerialLine {
    Q_OBJECT

public:
    explicit QtSerialLine(QObject* parent = nullptr);

    std::optional<OpenError> open(const QString& device, const SerialSettings& settings) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    void setSettings(const SerialSettings& settings) override;
    void clearInput() override;
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray read(qint64 maxSize) override { return m_port.read(maxSize); }
    bool setDataTerminalReady(bool set) override;
    bool setRequestToSend(bool set) override;
    qintptr handle() const override;

private:
    // Held by value, so destroying the line also closes the port if it is still open.
    QSerialPort m_port;
};
