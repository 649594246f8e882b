#pragma once

#include <QDateTime>
#include <QString>

// The moment as a line of the record gives it: local time, ISO 8601 with
// milliseconds and the offset from UTC ("2026-12-24T09:41:07.123+01:00"), so
// that a line says when it happened wherever it is read, across a change of
// daylight saving time too.
QString recordTime(const QDateTime& moment);
