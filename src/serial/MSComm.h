#pragma once

#include "CommPort.h"
#include "PortConfiguration.h"
#include "PortFailure.h"
#include "SerialLine.h"
#include "SerialSettings.h"

#include <QObject>
#include <QString>

#include <memory>

// The window's serial component: port number, settings and read length, and a
// port that is opened for reception only. Received bytes wait in its buffer
// until Input takes them.
class MSComm : public QObject, public CommPort {
    Q_OBJECT

public:
    static constexpr int kMaxInBufferCount = 32767; // the count is a 16-bit number

    // On the machine's line, through Qt Serial Port.
    explicit MSComm(QObject* parent = nullptr);
    // On the line given.
    explicit MSComm(std::unique_ptr<SerialLine> line, QObject* parent = nullptr);
    ~MSComm() override;

    int commPort() const { return m_commPort; }
    bool setCommPort(int port) override;

    QString settings() const { return m_settingsText; }
    bool setSettings(const QString& text) override;

    int inputLen() const { return m_inputLen; }
    void setInputLen(int length) override { m_inputLen = qMax(0, length); }

    bool portOpen() const override { return m_line->isOpen(); }
    // Opens (read-only, DTR raised, RTS low) or closes the port. An open
    // ends with opened() or failed(); a failed one leaves the port closed.
    void setPortOpen(bool open) override;

    int inBufferCount() const override;
    QString input() override;

    // The devices chosen for COM 1 and COM 2; the next open resolves by them.
    void setPortConfiguration(const PortConfiguration& ports) { m_ports = ports; }
    const PortConfiguration& portConfiguration() const { return m_ports; }
    // The device that the next open uses.
    QString device() const;

Q_SIGNALS:
    // New bytes wait in the buffer.
    void dataArrived();
    // The port is open: the look for other holders of the line found none.
    void opened();
    // An open was refused, or the line failed while open and the port was
    // closed.
    void failed(const PortFailure& failure);
    // The port stays open, but the user must know of it: another program
    // has opened the line too. Said once per such event.
    void warned(const PortFailure& warning);

private:
    void fail(PortFailure failure);
    void noteError(QSerialPort::SerialPortError error);
    void closeAfterError();

    std::unique_ptr<SerialLine> m_line;
    PortConfiguration m_ports;
    int m_commPort = 1;
    SerialSettings m_settings; // 9600,n,8,1
    QString m_settingsText = QStringLiteral("9600,n,8,1");
    int m_inputLen = 0;
    QString m_lineDevice;          // the device of the last open
    bool m_closingOnError = false; // a close after a line error is on its way
};
