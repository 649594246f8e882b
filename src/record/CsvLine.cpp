/*
 * Builds the line as QString text, quoting just the fields that need it, and encodes it once at
 * the end.
 */
#include "CsvLine.h"

namespace {

bool needsQuotes(const QString& field)
{
    for (const QChar c : field)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

} // namespace

QByteArray csvLine(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        const QString& field = fields.at(i);
        if (!needsQuotes(field)) {
            line += field;
            continue;
        }
        line += u'"';
        // replace() changes the string it is called on, so it works on a copy; the field a"b ends
        // up as "a""b".
        line += QString(field).replace(u'"', QStringLiteral("\"\""));
        line += u'"';
    }
    line += u'\n';
    return line.toUtf8();
}
