/*
 * Rewrites text so that control and direction-changing characters appear as visible escapes, going
 * through it one UTF-16 unit at a time.
 */
#include "PrintableText.h"

#include <QStringList>

namespace {

// Added to a byte from 0x80 to 0xFF it gives a lone low surrogate: 0xDCE8 stands for byte 0xE8 and
// is shown as \xE8.
constexpr char16_t kEscapedByte = 0xDC00; // as DeviceNames carries a byte that is not UTF-8

QString hex(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t code = c.unicode();
        // A character beyond the first 65536, whole.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Pairs are taken before the byte test, because the second half of a valid pair can
            // also lie between 0xDC80 and 0xDCFF.
            shown += c;
            shown += text.at(++i);
        } else if (code >= kEscapedByte + 0x80 && code <= kEscapedByte + 0xFF)
            shown += QStringLiteral("\\x") + hex(code - kEscapedByte, 2);
        else if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x") + hex(code, 2);
        else if (c.category() == QChar::Other_Format || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            shown += QStringLiteral("\\u{") + hex(code, 4) + QLatin1Char('}');
        else
            shown += c;
    }
    return shown;
}

QString printableLines(const QString& text)
{
    // Splitting first keeps the line breaks, which printable would turn into \x0A.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = printable(line);
    return lines.join(QLatin1Char('\n'));
}
