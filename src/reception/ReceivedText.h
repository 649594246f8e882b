#pragma once

#include <QString>

// How many of the newest received characters the box keeps; the oldest end goes.
//
// The box takes the whole text, and lays it out, each time it shows it: at
// most four times a second while characters arrive 30 times a second at
// 300 bit/s; each paint lays it out once more, to measure it. Both grow with
// the text: at 192 characters taking it costs about 120 000 instructions and a
// paint about 310 000. The box shows some 120 characters of telegrams (a SYN
// draws as a narrow blank) and a decoding needs only the newest telegram, so
// 192 keeps the box full while receiving costs about 0.5 % of a core, some
// 1.5 times what a bare window reading the line costs (bench/run).
inline constexpr qsizetype kReceivedTextBound = 192;

// The new received text: the chunk in front of the old text, cut to the bound
// at the old text's end. Of a chunk longer than the bound, its newest end stays.
QString prependChunk(const QString& chunk, const QString& text,
                     qsizetype bound = kReceivedTextBound);
