#pragma once

#include "CommPort.h"
#include "SerialSettings.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

// The window's serial component: port number, settings and read length, and a
// port that is opened for reception only. Received bytes wait in its buffer
// until Input takes them.
class MSComm : public QObject, public CommPort {
    Q_OBJECT

public:
    static constexpr int kMaxInBufferCount = 32767; // the count is a 16-bit number

    explicit MSComm(QObject* parent = nullptr);

    int commPort() const { return m_commPort; }
    bool setCommPort(int port) override;

    QString settings() const { return m_settingsText; }
    bool setSettings(const QString& text) override;

    int inputLen() const { return m_inputLen; }
    void setInputLen(int length) override { m_inputLen = qMax(0, length); }

    bool portOpen() const override { return m_port.isOpen(); }
    // Opens (read-only, DTR raised, RTS low) or closes the port. A failed open
    // leaves it closed, with the reason in openError().
    void setPortOpen(bool open) override;

    int inBufferCount() const override;
    QString input() override;

    // The device that the next open uses.
    QString device() const;
    // The device of the last open, whether it opened or not: the one that a
    // failure is about, even when COM n stands for another device by now (an
    // adapter unplugged).
    QString lineDevice() const { return m_lineDevice; }
    // Why the last open failed; empty after a good one.
    QString openError() const { return m_openError; }

Q_SIGNALS:
    // New bytes wait in the buffer.
    void dataArrived();
    // The line failed while open (cable pulled, adapter unplugged) and the port
    // was closed.
    void closedOnError(const QString& reason);

private:
    void apply(const SerialSettings& settings);
    void noteError(QSerialPort::SerialPortError error);
    void closeAfterError();

    QSerialPort m_port;
    int m_commPort = 1;
    QString m_settingsText = QStringLiteral("9600,n,8,1");
    int m_inputLen = 0;
    QString m_lineDevice;
    QString m_openError;
    QString m_lineError; // set while a close after a line error is on its way
};
