#include "PlacedGlyphs.h"

#include <QTextLayout>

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

std::optional<quint32> PlacedGlyphs::glyphOf(QChar c)
{
    std::optional<quint32>& glyph = m_glyphs[c.unicode()];
    if (!glyph) {
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(c));
        if (glyphs.size() != 1)
            return std::nullopt;
        glyph = glyphs.front();
    }
    return glyph;
}

qreal PlacedGlyphs::advance(QChar c, QChar next)
{
    const quint32 pair = quint32(c.unicode()) << 16 | next.unicode();
    auto known = m_advances.constFind(pair);
    if (known == m_advances.constEnd()) {
        QTextLayout layout(QString(c) + next, m_font);
        layOutAsALineEdit(layout);
        known = m_advances.insert(pair, layout.lineAt(0).cursorToX(1));
    }
    return *known;
}

std::optional<QGlyphRun> PlacedGlyphs::reaching(const QString& shown, qreal reach)
{
    if (!m_raw.isValid())
        return std::nullopt;
    QList<quint32> glyphs;
    QList<QPointF> places;
    qreal x = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (x > reach) {
            QGlyphRun run;
            run.setRawFont(m_raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(places);
            return run;
        }
        const QChar c = shown.at(i);
        if (!placedAlone(c))
            return std::nullopt;
        const std::optional<quint32> glyph = glyphOf(c);
        if (!glyph)
            return std::nullopt;
        glyphs << *glyph;
        places << QPointF(x, 0);
        if (i + 1 < shown.size()) {
            if (!placedAlone(shown.at(i + 1)))
                return std::nullopt;
            x += advance(c, shown.at(i + 1));
        }
    }
    return std::nullopt;
}
