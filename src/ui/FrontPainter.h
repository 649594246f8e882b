#pragma once

#include "PlacedGlyphs.h"

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <array>
#include <map>
#include <optional>

class QLineEdit;

// Paints a line edit that nobody is at (no focus, no selection, its cursor
// in front, written left to right) pixel for pixel as the line edit paints
// itself, with its text laid out only once.
//
// Painting, a line edit lays out and shapes its whole text a second time
// to find how tall its glyphs stand, and centres the line by that; the box
// also lays its text out whenever it takes one. Here the text is laid out
// once, with the very options the line edit uses, and drawn at the very
// place; for a font laid out without shaping, the line's height is measured
// once for the characters a text holds, not for every text, and in one face
// only the characters up to the edge are laid out and drawn.
class FrontPainter {
public:
    // Whether `box` is one that this paints as it would paint itself.
    static bool paints(const QLineEdit& box);

    // Paints `box`, within its Paint event, as holding `text`.
    void paint(QLineEdit& box, const QString& text);

    // The height `box` centres its line by, holding `text`.
    int lineHeight(const QLineEdit& box, const QString& text);

private:
    // The font laid out and measured is the box's.
    void takeFont(const QLineEdit& box);
    // Lays out what of `text` can show within `reach` of the line's start.
    void layOutReaching(const QString& text, qreal reach);
    // Lays out the first `count` characters of `text`.
    void layOut(const QString& text, qsizetype count);

    QFont m_font;                                    // of the laid-out text and the heights
    std::map<std::array<quint64, 4>, int> m_heights; // in that font, by the characters a text holds
    std::optional<std::array<qreal, 256>>
        m_advances;                       // of each character up to U+00FF, in that font
    std::optional<PlacedGlyphs> m_placed; // in that font
    QString m_laidOut;                    // the text m_layout draws
    qsizetype m_laidOutCount = 0;         // how much of it m_layout holds
    qreal m_reach = 0;                    // how far m_layout needs to reach
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    QTextLayout m_layout;
    int m_ascent = 0;
};
