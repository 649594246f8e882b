#pragma once

#include "AbstractSerialComponent.h"
#include "LineKeeper.h"
#include "LinePlaces.h"
#include "PortConfiguration.h"
#include "PortFailure.h"
#include "PortWarning.h"
#include "SerialLine.h"
#include "SerialSettings.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The serial component held as MSComm1: port number, settings and read
// length, and a port that is opened for reception only, over Qt Serial Port
// and kept safe from other programs. Received bytes wait in its buffer until
// Input takes them.
class SerialComponent : public AbstractSerialComponent {
    Q_OBJECT

public:
    static constexpr int kMaxInBufferCount = 32767; // the count is a 16-bit number

    // On the machine's line, through Qt Serial Port.
    explicit SerialComponent(QObject* parent = nullptr);
    // On the line given, kept safe by the keeper given.
    SerialComponent(std::unique_ptr<SerialLine> line, std::unique_ptr<LineKeeper> keeper,
                    QObject* parent = nullptr);
    ~SerialComponent() override;

    int commPort() const { return m_commPort; }
    // Also cancels an open under way: another port is wanted now.
    bool setCommPort(int port) override;

    // The Settings property, as "300,N,8,1"; refused (false) for a
    // malformed text, and the settings in force stay.
    QString settings() const { return m_settingsText; }
    bool setSettings(const QString& text);
    void setSettings(const SerialSettings& settings) override;

    int inputLen() const { return m_inputLen; }
    void setInputLen(int length) override { m_inputLen = qMax(0, length); }

    bool portOpen() const override { return m_line->isOpen(); }
    // Opens (read-only, DTR raised, RTS low) or closes the port. An open
    // first looks, without touching the line, for anything that holds it;
    // the port opens once that look has found nothing, perhaps after this
    // returns: opened() or failed() tells. A refusal known at once is said
    // before this returns. Closing during the look cancels it, and neither
    // follows; opening again during the look changes nothing.
    void setPortOpen(bool open) override;
    // Whether the look before an open is under way.
    bool isOpening() const override { return m_opening; }

    int inBufferCount() const override;
    QString input() override;

    // The devices chosen for COM 1 and COM 2; the next open resolves by them.
    void setPortConfiguration(const PortConfiguration& ports);
    const PortConfiguration& portConfiguration() const { return m_ports; }
    // The device that the next open uses.
    QString device() const;

    // Held, the keeper does not look ahead for the chosen line's holders
    // while the port is closed; let again, it looks for the device of then.
    // An open meanwhile looks for itself.
    void holdLookAhead(bool held);

    // Where the lock files and the kernel's consoles are looked for.
    void setLinePlaces(const LinePlaces& places) { m_places = places; }
    // While the port is open: the other program that has opened the line
    // too, for as long as it has it open.
    const std::optional<PortWarning>& warning() const { return m_warning; }

private:
    // The failures name the device of that open, even when COM n stands for
    // another one by now.
    void fail(PortFailure failure);
    void lookAhead();
    void lookDone(const std::optional<PortFailure>& held);
    void othersChanged(const std::optional<PortWarning>& other);
    void closeLine();
    void noteError(QSerialPort::SerialPortError error);
    void closeAfterError();

    std::unique_ptr<SerialLine> m_line;
    std::unique_ptr<LineKeeper> m_keeper;
    LinePlaces m_places;
    PortConfiguration m_ports;
    int m_commPort = 1;
    SerialSettings m_settings; // 9600,n,8,1
    QString m_settingsText = QStringLiteral("9600,n,8,1");
    int m_inputLen = 0;
    QString m_lineDevice;   // the device of the last open
    QString m_lineTarget;   // and where it leads
    bool m_opening = false; // the look before the open is under way
    std::optional<PortWarning> m_warning;
    bool m_closingOnError = false; // a close after a line error is on its way
    bool m_lookAheadHeld = false;
};
