/*
 * Converts between the settings text "baud,parity,data bits,stop bits" and SerialSettings. Parsing
 * is all or nothing: one bad field refuses the whole text. Writing gives a normal form, so
 * "300,n,8,1" comes back as "300,N,8,1".
 */
#include "SerialSettings.h"

#include <QStringList>

namespace {

std::optional<QSerialPort::Parity> parityFrom(const QString& text)
{
    // An empty field is refused here too, which also makes the at(0) below valid.
    if (text.size() != 1)
        return std::nullopt;
    switch (text.at(0).toUpper().unicode()) {
    case u'N': return QSerialPort::NoParity;
    case u'E': return QSerialPort::EvenParity;
    case u'O': return QSerialPort::OddParity;
    case u'M': return QSerialPort::MarkParity;
    case u'S': return QSerialPort::SpaceParity;
    default: return std::nullopt;
    }
}

std::optional<QSerialPort::DataBits> dataBitsFrom(const QString& text)
{
    bool ok = false;
    const int bits = text.toInt(&ok);
    // The range check must precede the cast: the DataBits enumerators have the values 5 to 8, and
    // the cast itself checks nothing.
    if (!ok || bits < 5 || bits > 8)
        return std::nullopt;
    return static_cast<QSerialPort::DataBits>(bits);
}

std::optional<QSerialPort::StopBits> stopBitsFrom(const QString& text)
{
    // Compared as text, since the enumerator for 1.5 stop bits has no matching whole number; "1.0"
    // is therefore refused.
    if (text == u"1")
        return QSerialPort::OneStop;
    if (text == u"1.5")
        return QSerialPort::OneAndHalfStop;
    if (text == u"2")
        return QSerialPort::TwoStop;
    return std::nullopt;
}

} // namespace

std::optional<SerialSettings> parseSerialSettings(const QString& text)
{
    // Empty fields are kept by split(), so "9600,,8,1" still has four fields and fails at its
    // parity instead.
    const QStringList fields = text.split(u',');
    if (fields.size() != 4)
        return std::nullopt;

    bool ok = false;
    const qint32 baud = fields[0].toInt(&ok);
    const auto parity = parityFrom(fields[1]);
    const auto dataBits = dataBitsFrom(fields[2]);
    const auto stopBits = stopBitsFrom(fields[3]);
    // Here ok speaks for the baud rate alone; the other fields report failure by being empty.
    if (!ok || baud <= 0 || !parity || !dataBits || !stopBits)
        return std::nullopt;
    return SerialSettings{baud, *parity, *dataBits, *stopBits};
}

QString serialSettingsText(const SerialSettings& settings)
{
    QChar parity = u'N';
    switch (settings.parity) {
    case QSerialPort::NoParity: parity = u'N'; break;
    case QSerialPort::EvenParity: parity = u'E'; break;
    case QSerialPort::OddParity: parity = u'O'; break;
    case QSerialPort::MarkParity: parity = u'M'; break;
    case QSerialPort::SpaceParity: parity = u'S'; break;
    }
    // Any value other than the two tested below is written as "1".
    QString stopBits = QStringLiteral("1");
    if (settings.stopBits == QSerialPort::OneAndHalfStop)
        stopBits = QStringLiteral("1.5");
    else if (settings.stopBits == QSerialPort::TwoStop)
        stopBits = QStringLiteral("2");
    return QStringLiteral("%1,%2,%3,%4")
        .arg(settings.baudRate)
        .arg(parity)
        .arg(int(settings.dataBits))
        .arg(stopBits);
}
