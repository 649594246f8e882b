#pragma once

#include <QSerialPort>
#include <QString>

#include <optional>

// A line's speed and framing, as written in the form "300,N,8,1".
struct SerialSettings {
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;

    bool operator==(const SerialSettings&) const = default;
};

// Speed, parity (N, E, O, M or S, either case), data bits (5 to 8) and stop
// bits (1, 1.5 or 2), separated by commas; nothing for a malformed text.
std::optional<SerialSettings> parseSerialSettings(const QString& text);
// The same settings as text: "300,N,8,1".
QString serialSettingsText(const SerialSettings& settings);
