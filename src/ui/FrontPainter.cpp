#include "FrontPainter.h"

#include "PlacedGlyphs.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <array>

namespace {

// The line edit's own margins around its line, inside its contents.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// The panel's option exactly as the line edit makes it for its own paint.
struct LineEditOption : QLineEdit {
    static QStyleOptionFrame of(const QLineEdit& box)
    {
        QStyleOptionFrame option;
        (box.*&LineEditOption::initStyleOption)(&option);
        return option;
    }
};

// The text as a line edit lays it out: a control character, but a tab, as
// a blank.
QString shownText(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown)
        if (c.unicode() < 0x20 && c.unicode() != u'\t')
            c = u' ';
    return shown;
}

// Characters laid out past the guess, and more each time it falls short.
constexpr qsizetype kBeyondGuess = 4;

// How many heights are kept, each for the characters a text holds.
constexpr std::size_t kHeightsKept = 64;

} // namespace

bool FrontPainter::paints(const QLineEdit& box)
{
    const QString text = box.text();
    return box.layoutDirection() == Qt::LeftToRight && !box.hasFocus() && !box.hasSelectedText() &&
           box.cursorPosition() == 0 && box.actions().isEmpty() && box.styleSheet().isEmpty() &&
           !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
}

void FrontPainter::takeFont(const QLineEdit& box)
{
    if (box.font() != m_font) {
        m_font = box.font();
        m_heights.clear();
        m_advances.reset();
        m_placed.reset();
        m_laidOut.clear();
    }
}

int FrontPainter::lineHeight(const QLineEdit& box, const QString& text)
{
    takeFont(box);
    const QFontMetrics metrics = box.fontMetrics();
    const auto measured = [&] {
        return std::max(metrics.boundingRect(text).height(), metrics.height());
    };
    // Laid out without shaping, each character is always the same glyph,
    // and a text of characters up to U+00FF without a tab is one run: how
    // tall its glyphs stand, the highest top to the lowest bottom, follows
    // from which characters it holds, in whatever order and number.
    if (!(m_font.styleStrategy() & QFont::PreferNoShaping) || text.contains(u'\t'))
        return measured();
    std::array<quint64, 4> held{};
    for (const QChar c : text)
        held[c.unicode() / 64] |= quint64(1) << (c.unicode() % 64);
    if (const auto known = m_heights.find(held); known != m_heights.end())
        return known->second;
    if (m_heights.size() >= kHeightsKept)
        m_heights.clear();
    return m_heights[held] = measured();
}

void FrontPainter::layOut(const QString& text, qsizetype count)
{
    m_layout.setFont(m_font);
    m_layout.setCacheEnabled(true);
    m_layout.setText(shownText(text.left(count)));
    QTextOption option = m_layout.textOption();
    option.setTextDirection(m_direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    m_layout.clearLayout();
    m_layout.beginLayout();
    const QTextLine line = m_layout.createLine();
    m_layout.endLayout();
    m_ascent = qRound(line.ascent());
    m_laidOutCount = count;
}

void FrontPainter::layOutReaching(const QString& text, qreal reach)
{
    // Laid out without shaping and in one face, a character stands where
    // the ones before it put it, whatever follows; and none stands left of
    // the one before it. So the characters up to the first that starts
    // past the edge draw just what the whole text draws: the count is
    // guessed from their advances and checked on the layout.
    const bool ownPlaces = (m_font.styleStrategy() & QFont::PreferNoShaping) &&
                           (m_font.styleStrategy() & QFont::NoFontMerging);
    qsizetype count = text.size();
    if (ownPlaces) {
        if (!m_advances) {
            const QFontMetricsF metrics(m_font);
            m_advances.emplace();
            for (int code = 0; code < 256; ++code)
                (*m_advances)[code] = metrics.horizontalAdvance(shownText(QChar(char16_t(code))));
        }
        qreal reached = 0;
        count = 0;
        while (count < text.size() && reached <= reach)
            reached += (*m_advances)[text.at(count++).unicode() & 0xff];
        count = std::min(text.size(), count + kBeyondGuess);
    }
    for (;;) {
        layOut(text, count);
        if (count == text.size() || m_layout.lineAt(0).cursorToX(int(count - 1)) > reach)
            return;
        count = std::min(text.size(), count + kBeyondGuess);
    }
}

void FrontPainter::paint(QLineEdit& box, const QString& text)
{
    takeFont(box);

    QPainter painter(&box);
    const QStyleOptionFrame panel = LineEditOption::of(box);
    box.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, &box);
    const QRect contents = box.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, &box)
                               .marginsRemoved(box.textMargins());
    painter.setClipRect(contents);

    // How far from the line's start a glyph may start and still show: its
    // ink may begin left of where it starts, and on a fraction of a pixel.
    const qreal reach = contents.width() - kHorizontalMargin -
                        std::min<qreal>(0, QFontMetricsF(m_font).minLeftBearing()) + 2;
    const QFontMetrics metrics = box.fontMetrics();
    const int height = lineHeight(box, text);
    const Qt::Alignment alignment = QStyle::visualAlignment(box.layoutDirection(), box.alignment());
    int top = 0;
    switch (alignment & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom: top = contents.bottom() + 1 - height - kVerticalMargin; break;
    case Qt::AlignTop: top = contents.y() + kVerticalMargin; break;
    default: top = contents.y() + (contents.height() - height + 1) / 2; break;
    }
    painter.setPen(box.palette().text().color());

    // A text reaching past the edge, its glyphs placed without a layout:
    // the line starts at the left edge, its baseline where the line edit
    // keeps it.
    if (PlacedGlyphs::places(m_font)) {
        if (!m_placed)
            m_placed.emplace(m_font);
        if (const auto run = m_placed->reaching(shownText(text), reach)) {
            const qreal ascent = m_placed->ascent();
            const qreal baseline = top - (qRound(ascent) - metrics.ascent()) + ascent;
            painter.drawGlyphRun(QPointF(contents.x() + kHorizontalMargin, baseline), *run);
            return;
        }
    }

    if (text != m_laidOut || box.layoutDirection() != m_direction || reach != m_reach ||
        m_laidOut.isNull()) {
        m_laidOut = text;
        m_direction = box.layoutDirection();
        m_reach = reach;
        layOutReaching(text, reach);
    }
    // With the cursor in front, a text wider than the line starts at its
    // left edge (as one laid out only in part is); a narrower one stands
    // where the alignment puts it.
    const int lineWidth = contents.width() - 2 * kHorizontalMargin;
    int scroll = 0;
    if (m_laidOutCount == text.size()) {
        const int widthUsed = qRound(m_layout.lineAt(0).naturalTextWidth()) + 1;
        if (widthUsed <= lineWidth) {
            switch (alignment & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
            case Qt::AlignRight: scroll = widthUsed - lineWidth + 1; break;
            case Qt::AlignHCenter: scroll = (widthUsed - lineWidth) / 2; break;
            default: break;
            }
        }
    }
    // The baseline where the line edit keeps it, whatever fonts the line holds.
    const QPoint topLeft(contents.x() + kHorizontalMargin - scroll,
                         top - (m_ascent - metrics.ascent()));
    m_layout.draw(&painter, topLeft, {}, contents);
}
