#pragma once

#include <QFont>
#include <QString>

#include <array>

// How much of the front of a text a box shows, the text's first character
// at its left edge: the box lays out and draws only those characters
// whatever follows them, so a box given just them looks the same.
//
// A line edit lays out every character it holds, also the ones past its
// edge; the received text holds about twice what can be seen. The count is
// taken from the font's advances and passes the edge by a good margin, so
// that neither kerning nor rounding brings the last character drawn short
// of the edge. A character that the box's font lacks is drawn in another
// font, which may set the whole line a pixel lower: a text with one of
// those behind the front is given whole.
class TextFront {
public:
    explicit TextFront(const QFont& font);

    // The number of characters from the front of `text` that reach past
    // `width` pixels with the margin; the whole size when all of it is needed.
    qsizetype reaching(const QString& text, qreal width) const;

private:
    QFont m_font;
    std::array<qreal, 256> m_advance{}; // of each Latin-1 character, as a box shows it
    std::array<bool, 256> m_inFont{};   // drawn in the box's own font
    qreal m_widest = 0;
};
