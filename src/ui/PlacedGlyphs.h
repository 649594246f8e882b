#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// The glyphs of a line of text where a line edit lays them out, in one face
// without shaping, worked out from the characters' glyphs and the advances
// of the pairs of them, each pair laid out once.
//
// Without shaping, a character is always the same glyph, and it stands the
// advance of the one before it past that one, kerned by the pair; so the
// places of a text's glyphs follow from its pairs, and a new text need not
// be laid out again.
class PlacedGlyphs {
public:
    explicit PlacedGlyphs(const QFont& font);

    // Whether a font's glyphs can be placed so: one face, no shaping, no
    // spacing or lines of its own.
    static bool places(const QFont& font);

    // The glyphs of `shown` (as the line edit shows it: control characters
    // as blanks) from its start up to the first that starts past `reach`,
    // placed from the line's start on its baseline; nothing when the text
    // ends before, or holds a character not placed so (a tab, a character
    // that draws nothing, one past U+00FF).
    std::optional<QGlyphRun> reaching(const QString& shown, qreal reach);

    // How far the baseline lies below the line's top.
    qreal ascent() const { return m_ascent; }

private:
    // The glyph of a character up to U+00FF, if it is placed so.
    std::optional<quint32> glyphOf(uchar c);
    qreal advance(uchar c, uchar next);

    QFont m_font;
    QRawFont m_raw;
    qreal m_ascent = 0;
    std::array<std::optional<std::optional<quint32>>, 256> m_glyphs; // once looked up
    // By the first character of a pair and the next; NaN until laid out.
    std::array<std::unique_ptr<std::array<qreal, 256>>, 256> m_advances;
};
