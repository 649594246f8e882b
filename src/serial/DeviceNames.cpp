#include "DeviceNames.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr char16_t kEscapedByte = 0xDC00; // plus the byte, for a byte that is not UTF-8

} // namespace

QString deviceNameFromBytes(const QByteArray& bytes)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes);
#else
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text += value < 0x80 ? QChar(value) : QChar(char16_t(kEscapedByte + value));
    }
    return text;
#endif
}

QByteArray deviceNameBytes(const QString& name)
{
#ifdef Q_OS_WIN
    return name.toLocal8Bit();
#else
    const bool escaped = std::any_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() >= kEscapedByte + 0x80 && c.unicode() <= kEscapedByte + 0xFF;
    });
    if (!escaped)
        return name.toUtf8();
    QByteArray bytes;
    for (const QChar c : name) {
        if (c.unicode() >= kEscapedByte + 0x80 && c.unicode() <= kEscapedByte + 0xFF)
            bytes += char(c.unicode() - kEscapedByte);
        else
            bytes += QString(c).toUtf8();
    }
    return bytes;
#endif
}

QString realDevicePath(const QString& device)
{
#ifdef Q_OS_UNIX
    char resolved[PATH_MAX];
    if (::realpath(deviceNameBytes(device).constData(), resolved))
        return deviceNameFromBytes(QByteArray(resolved));
    return device;
#else
    const QString path = QFileInfo(device).canonicalFilePath();
    return path.isEmpty() ? device : path;
#endif
}

QString lockFileName(const QString& device)
{
    QString path = device;
    if (path.startsWith(QLatin1String("/dev/")))
        path.remove(0, 5);
    return QStringLiteral("LCK..") + path.replace(QLatin1Char('/'), QLatin1Char('_'));
}
