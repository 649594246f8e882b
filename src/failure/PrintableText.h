#pragma once

#include <QString>

// Text from outside the program (a device's or a file's name, another
// program's name from /proc) as a message may show it: whatever a terminal
// would act on (an escape sequence, a control character, a character that
// turns the text around) is shown as \xHH or \u{HHHH}, a byte of a name that
// is not UTF-8 as \xHH, so that the message says what is there and the
// terminal does nothing. Text shown so once is shown the same again.
QString printable(const QString& text);

// The same for text of several lines, each line by itself.
QString printableLines(const QString& text);
