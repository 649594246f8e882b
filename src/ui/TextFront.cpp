#include "TextFront.h"

#include <QFontMetricsF>
#include <QRawFont>

#include <algorithm>

namespace {

// Past the edge, this many more characters of the widest kind, and a
// quarter more of the width: far more than kerning can take back.
constexpr int kSpareCharacters = 4;
constexpr qreal kSpareShare = 0.25;

} // namespace

TextFront::TextFront(const QFont& font) : m_font(font)
{
    const QFontMetricsF metrics(font);
    const QRawFont own = QRawFont::fromFont(font);
    for (int code = 0; code < 256; ++code) {
        // A line edit shows a control character as a blank.
        const QChar shown = code < 0x20 ? QChar(u' ') : QChar(char16_t(code));
        // One that draws nothing may take no room on the line: counted as none.
        m_advance[code] = shown.isPrint() ? metrics.horizontalAdvance(shown) : 0;
        m_widest = std::max(m_widest, m_advance[code]);
        m_inFont[code] = own.isValid() && own.supportsCharacter(shown);
    }
}

qsizetype TextFront::reaching(const QString& text, qreal width) const
{
    const qreal needed = width * (1 + kSpareShare) + kSpareCharacters * m_widest;
    const auto inFont = [this](QChar c) { return c.unicode() <= 0xff && m_inFont[c.unicode()]; };
    qreal reached = 0;
    qsizetype front = 0;
    bool ownFontInFront = false;
    for (; front < text.size() && reached <= needed; ++front) {
        const char16_t code = text.at(front).unicode();
        if (code > 0xff)
            return text.size(); // typed, not received: the whole of it
        reached += m_advance[code];
        ownFontInFront = ownFontInFront || m_inFont[code];
    }
    if (!ownFontInFront || !std::all_of(text.begin() + front, text.end(), inFont))
        return text.size();
    return front;
}
