#pragma once

#include <QString>

// How many of the newest received characters the box keeps; the oldest end goes.
//
// The whole text is set into the box again, and laid out again, with every
// chunk: 30 times a second at 300 bit/s; it is repainted at most five times a
// second. Both grow with the text: at 192 characters a layout takes about
// 150 000 instructions and a repaint about 300 000. The box shows some 120
// characters of telegrams (a SYN draws as a narrow blank) and a decoding needs
// only the newest telegram, so 192 keeps the box full while receiving costs
// about 0.6 % of a core, two to 2.2 times what a bare window reading the line
// costs (bench/run).
inline constexpr qsizetype kReceivedTextBound = 192;

// The new received text: the chunk in front of the old text, cut to the bound
// at the old text's end. Of a chunk longer than the bound, its newest end stays.
QString prependChunk(const QString& chunk, const QString& text,
                     qsizetype bound = kReceivedTextBound);
