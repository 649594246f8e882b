/*
 * Carries device names between the system's bytes and QString without losing bytes that are not
 * UTF-8. realDevicePath() passes through both conversions, so a link with such a name can still be
 * followed.
 */
#include "DeviceNames.h"

#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr char16_t kEscapedByte = 0xDC00; // plus the byte, for a byte that is not UTF-8

} // namespace

QString deviceNameFromBytes(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error too, instead of holding it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    // One bad byte escapes all bytes above 127: C3 A9 FF becomes U+DCC3 U+DCA9 U+DCFF.
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text += value < 0x80 ? QChar(value) : QChar(char16_t(kEscapedByte + value));
    }
    return text;
}

QByteArray deviceNameBytes(const QString& name)
{
    // Valid UTF-8 never decodes to a lone surrogate, so these mark an escaped name.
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
}

QString realDevicePath(const QString& device)
{
    char resolved[PATH_MAX];
    if (::realpath(deviceNameBytes(device).constData(), resolved))
        return deviceNameFromBytes(QByteArray(resolved));
    return device;
}
