#pragma once

#include <QString>

// How many of the newest received characters the box keeps; the oldest end goes.
//
// The whole text is set again, and shaped again for display, with every chunk:
// 30 times a second at 300 bit/s. That cost grows with the text, and a full
// 32767-character box would cost some 40 % of a core. The box shows some 120
// characters of telegrams (a SYN draws as a narrow blank) and a decoding needs
// only the newest telegram, so 192 keeps the box full while receiving costs
// under 1 % of a core in all.
inline constexpr qsizetype kReceivedTextBound = 192;

// The new received text: the chunk in front of the old text, cut to the bound
// at the old text's end. Of a chunk longer than the bound, its newest end stays.
QString prependChunk(const QString& chunk, const QString& text,
                     qsizetype bound = kReceivedTextBound);
