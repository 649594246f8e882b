#pragma once

#include <QByteArray>
#include <QStringList>

// One line of comma-separated values as RFC 4180 has it, in UTF-8: a field
// that holds a comma, a quote, a carriage return or a line feed is quoted,
// with its quotes doubled. The line ends with a line feed alone, which
// spreadsheets and CSV readers take as they take CRLF, and which the journal
// and a terminal show as one clean line.
QByteArray csvLine(const QStringList& fields);
