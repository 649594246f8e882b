/*
 * Formats the moment and appends its UTC offset by hand.
 */
#include "RecordTime.h"

#include <cstdlib>

QString recordTime(const QDateTime& moment)
{
    const int offset = moment.offsetFromUtc(); // seconds east of UTC
    // The sign is written apart from the digits, since -1800 seconds makes 0 hours, which alone
    // would lose it: "-00:30".
    const int minutes = std::abs(offset) / 60;
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
