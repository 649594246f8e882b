#pragma once

#include <QString>

// How many of the newest received characters the box keeps; the oldest end goes.
//
// The whole text is replaced and repainted for every chunk, 30 times a second
// at 300 bit/s, and that cost grows with the text: a full 32767-character box
// costs about 40 % of a core, 256 characters about 2 %. The box shows about a
// hundred characters, and a decoding needs only the newest telegram, so 256
// keeps more than the eye sees while holding the cost flat.
inline constexpr qsizetype kReceivedTextBound = 256;

// The new received text: the chunk in front of the old text, cut to the bound.
QString prependChunk(const QString& chunk, const QString& text,
                     qsizetype bound = kReceivedTextBound);
