/*
 * Works out which glyphs show at the start of a line and where each stands, without laying out the
 * whole text. reaching() walks the characters, taking each glyph from glyphOf() and the step to
 * the next one from advance(). Both keep what they find, so a pair costs a layout only the first
 * time it is met. A character met on the way that cannot be placed on its own makes the answer
 * empty.
 */
#include "PlacedGlyphs.h"

#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// Lays `text` out on one line as a line edit does.
void layOutAsALineEdit(QTextLayout& layout)
{
    layout.setCacheEnabled(true);
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

// A character that stands for one glyph of its own and draws it.
bool placedAlone(QChar c)
{
    return c.unicode() <= 0xff && c != u'\t' && c.isPrint() && c != QChar::SoftHyphen;
}

} // namespace

PlacedGlyphs::PlacedGlyphs(const QFont& font) : m_font(font)
{
    QTextLayout layout(QStringLiteral("x"), m_font);
    layOutAsALineEdit(layout);
    m_ascent = layout.lineAt(0).ascent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // With no glyph run m_raw stays invalid, and reaching() then gives nothing.
    if (!runs.isEmpty())
        m_raw = runs.front().rawFont();
}

bool PlacedGlyphs::places(const QFont& font)
{
    const auto strategy = font.styleStrategy();
    return (strategy & QFont::PreferNoShaping) && (strategy & QFont::NoFontMerging) &&
           !font.underline() && !font.overline() && !font.strikeOut() &&
           font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
           font.capitalization() == QFont::MixedCase;
}

std::optional<quint32> PlacedGlyphs::glyphOf(uchar c)
{
    // The outer optional says whether the character was looked up, the inner whether it has a
    // glyph, so a refusal is kept too.
    std::optional<std::optional<quint32>>& glyph = m_glyphs[c];
    if (!glyph) {
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(QChar(c)));
        glyph.emplace();
        if (placedAlone(QChar(c)) && glyphs.size() == 1)
            *glyph = glyphs.front();
    }
    return *glyph;
}

qreal PlacedGlyphs::advance(uchar c, uchar next)
{
    std::unique_ptr<std::array<qreal, 256>>& after = m_advances[c];
    if (!after) {
        after = std::make_unique<std::array<qreal, 256>>();
        after->fill(std::numeric_limits<qreal>::quiet_NaN());
    }
    qreal& advance = (*after)[next];
    if (std::isnan(advance)) {
        QTextLayout layout(QString(QChar(c)) + QChar(next), m_font);
        layOutAsALineEdit(layout);
        // Where the second character starts, so kerning between the two is in the figure.
        advance = layout.lineAt(0).cursorToX(1);
    }
    return advance;
}

std::optional<QGlyphRun> PlacedGlyphs::reaching(const QString& shown, qreal reach)
{
    if (!m_raw.isValid() || shown.isEmpty())
        return std::nullopt;
    QList<quint32> glyphs;
    QList<QPointF> places;
    glyphs.reserve(shown.size());
    places.reserve(shown.size());
    const auto code = [&shown](qsizetype i) -> std::optional<uchar> {
        const char16_t c = shown.at(i).unicode();
        return c <= 0xff ? std::optional(uchar(c)) : std::nullopt;
    };
    std::optional<uchar> c = code(0);
    qreal x = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // With a reach of 10 and advances of 6, glyphs start at 0 and 6; at 12 the run is returned
        // with those two. A start exactly at the reach is still taken in.
        if (x > reach) {
            QGlyphRun run;
            run.setRawFont(m_raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(places);
            return run;
        }
        const std::optional<quint32> glyph = c ? glyphOf(*c) : std::nullopt;
        if (!glyph)
            return std::nullopt;
        glyphs.append(*glyph);
        places.append(QPointF(x, 0));
        if (i + 1 < shown.size()) {
            const std::optional<uchar> next = code(i + 1);
            // Checked before the pair is laid out, so the first character past the reach must be
            // placeable too.
            if (!next || !glyphOf(*next))
                return std::nullopt;
            x += advance(*c, *next);
            c = next;
        }
    }
    return std::nullopt;
}
