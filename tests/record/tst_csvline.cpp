/*
 * Checks two formatters: csvLine, which joins fields into one CSV line, and recordTime, which
 * writes a moment in ISO 8601 form with milliseconds and a numeric offset. Data tables pin the
 * exact output, and a round trip through Python's csv module shows that an independent reader gets
 * the same fields back. localTimeCarriesItsOffset changes the time zone of the whole process,
 * while the rows of time() carry their own offsets and don't depend on it.
 */
#include "CsvLine.h"
#include "RecordTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <QTimeZone>

namespace {

// An upper limit for the Python process; waitForFinished returns as soon as it ends.
constexpr int kPatienceMs = 20'000;

// The rows of a CSV file as Python's csv module reads them, as a spreadsheet
// or a script would take the record.
QList<QStringList> readByPython(const QByteArray& csv)
{
    // Python opens the file by name, so the bytes have to be flushed first, and this object has to
    // outlive the process because its destruction removes the file.
    QTemporaryFile file;
    if (!file.open() || file.write(csv) != csv.size() || !file.flush())
        return {};
    QProcess python;
    // With newline='' Python leaves a line break inside a quoted field as it is, and strict=True
    // turns malformed CSV into an error and so into a nonzero exit code.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                  file.fileName()});
    // A failure gives an empty list, which differs from the rows expected and so fails the
    // comparison in the caller.
    if (!python.waitForFinished(kPatienceMs) || python.exitCode() != 0)
        return {};
    QList<QStringList> rows;
    for (const QJsonValue row : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        rows << row.toVariant().toStringList();
    return rows;
}

} // namespace

class TestCsvLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain fields stand as they are")
            << QStringList{"2026-12-24T09:41:07.123+01:00", "Dispositivo 1", "Accende"}
            << QByteArray("2026-12-24T09:41:07.123+01:00,Dispositivo 1,Accende\n");
        // Quoting goes field by field: COM 1 stays bare beside the quoted field, and its space
        // doesn't call for quotes.
        QTest::newRow("a comma is quoted")
            << QStringList{"COM 1", "a, b"} << QByteArray("COM 1,\"a, b\"\n");
        // The two quotes of the field become two doubled ones, inside the pair that encloses the
        // field.
        QTest::newRow("a quote is doubled, in quotes")
            << QStringList{"COM 1", "il file \"LCK..ttyS0\""}
            << QByteArray("COM 1,\"il file \"\"LCK..ttyS0\"\"\"\n");
        QTest::newRow("a line break is quoted")
            << QStringList{"a\r\nb", "c\nd"} << QByteArray("\"a\r\nb\",\"c\nd\"\n");
        // Empty fields take no quotes, so three fields with a lone x in the middle come to two
        // commas around it.
        QTest::newRow("an empty field") << QStringList{"", "x", ""} << QByteArray(",x,\n");
        QTest::newRow("Italian letters in UTF-8")
            << QStringList{"Spie spente per inattività"}
            << QByteArray("Spie spente per inattivit\xc3\xa0\n");
    }
    void fields()
    {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, line);
        QCOMPARE(csvLine(fields), line);
    }

    // A reason with commas and quotes, next to plain lines, reads back as
    // it was written.
    void roundTripsThroughACsvReader()
    {
        const QList<QStringList> rows{
            {"Data e ora", "Dispositivo", "Evento"},
            {"2026-12-24T09:41:07.123+01:00", "Dispositivo 1", "Accende"},
            {"2026-12-24T09:41:08.000+01:00", "COM 1",
             "Impossibile aprire /dev/ttyUSB0: la linea è occupata da \"minicom\" (PID 42), "
             "secondo il file di blocco /run/lock/LCK..ttyUSB0."},
            {"2026-12-24T09:41:09.500+01:00", "COM 2", "due righe,\r\nuna \"\" vuota\n"},
            {"", "", ""},
        };
        // The lines are joined with nothing between them, since csvLine ends its line with the
        // line feed itself.
        QByteArray csv;
        for (const QStringList& row : rows)
            csv += csvLine(row);
        QCOMPARE(readByPython(csv), rows);
    }

    void time_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        const QDate date(2026, 12, 24);
        // QTimeZone takes seconds east of UTC, so 3600 gives +01:00.
        QTest::newRow("an hour east, milliseconds")
            << QDateTime(date, QTime(9, 41, 7, 123), QTimeZone(3600))
            << "2026-12-24T09:41:07.123+01:00";
        QTest::newRow("whole seconds keep their milliseconds")
            << QDateTime(date, QTime(0, 0, 0), QTimeZone(2 * 3600))
            << "2026-12-24T00:00:00.000+02:00";
        // 3 hours 30 minutes west is -12600 seconds, written -03:30.
        QTest::newRow("west, with minutes")
            << QDateTime(date, QTime(23, 59, 59, 999), QTimeZone(-(3 * 3600 + 30 * 60)))
            << "2026-12-24T23:59:59.999-03:30";
        QTest::newRow("UTC as an offset, not Z")
            << QDateTime(date, QTime(12, 0, 0, 5), QTimeZone::utc())
            << "2026-12-24T12:00:00.005+00:00";
    }
    void time()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        QCOMPARE(recordTime(moment), text);
    }

    // The local time of the machine, with the offset in force on that day.
    void localTimeCarriesItsOffset()
    {
        qputenv("TZ", "Europe/Rome");
        // Makes the C library read the new TZ. The setting then stays for the rest of the process.
        tzset();
        // A QDateTime built without a zone is local time: December falls in winter time, +01:00,
        // and the July date below in summer time, +02:00.
        QCOMPARE(recordTime(QDateTime(QDate(2026, 12, 24), QTime(9, 41, 7, 123))),
                 "2026-12-24T09:41:07.123+01:00");
        QCOMPARE(recordTime(QDateTime(QDate(2026, 7, 1), QTime(9, 41, 7, 123))),
                 "2026-07-01T09:41:07.123+02:00");
    }
};

QTEST_GUILESS_MAIN(TestCsvLine)
#include "tst_csvline.moc"
