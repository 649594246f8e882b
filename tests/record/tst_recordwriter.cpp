#include "AppendFile.h"
#include "FifoReader.h"
#include "RecordContents.h"
#include "RecordFile.h"
#include "RecordWriter.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kPatienceMs = 20'000;

// A line as the recorder makes it, numbered.
QByteArray line(int n)
{
    return QByteArray("2027-01-02T22:26:49.") + QByteArray::number(n).rightJustified(3, '0') +
           "+00:00,COM 1,riga " + QByteArray::number(n) + '\n';
}

// The record's lines that a reader got, the test's own filling left out.
QList<QByteArray> linesOf(const QByteArray& got)
{
    QList<QByteArray> lines = QByteArray(got).replace('#', "").split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

} // namespace

class TestRecordWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { outliveGoneReaders(); }

    void slowReader_data()
    {
        QTest::addColumn<int>("added"); // while the reader takes nothing
        QTest::addColumn<int>("lost");
        // The queue holds a thousand lines; past them the oldest are lost.
        QTest::newRow("within the bound: none lost") << 1000 << 0;
        QTest::newRow("one past the bound") << 1001 << 1;
        QTest::newRow("far past the bound") << 1500 << 500;
    }
    // A reader that stops reading never makes the writer wait: its lines
    // wait in memory up to the bound, the oldest dropped past it; once the
    // reader reads again it gets them, after a line of their own saying how
    // many were lost, in their place and with the time of the newest lost.
    void slowReader()
    {
        QFETCH(int, added);
        QFETCH(int, lost);
        QTemporaryDir dir;
        FifoReader reader(dir.filePath("fifo"));
        QVERIFY(reader.isValid());
        auto opened = RecordFile::open(reader.path(), kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        QVERIFY(reader.fill());
        RecordWriter writer(std::move(std::get<RecordFile>(opened)));
        QList<RecordFailure> failures;
        writer.onFailure([&failures](const RecordFailure& failure) { failures << failure; });
        for (int n = 0; n < added; ++n)
            writer.add(line(n));

        QList<QByteArray> expected;
        if (lost > 0)
            expected << "2027-01-02T22:26:49." +
                            QByteArray::number(lost - 1).rightJustified(3, '0') +
                            "+00:00,Registro," + QByteArray::number(lost) +
                            (lost == 1
                                 ? " riga persa: chi legge il registro non l'ha presa in tempo"
                                 : " righe perse: chi legge il registro non le ha prese in tempo");
        for (int n = lost; n < added; ++n)
            expected << line(n).chopped(1);
        QByteArray got;
        QTRY_VERIFY_WITH_TIMEOUT((got += reader.read(), linesOf(got).size() >= expected.size()),
                                 kPatienceMs);
        QCOMPARE(linesOf(got), expected);
        QVERIFY(failures.isEmpty());
    }

    // At the end, a reader that takes nothing keeps the program no longer
    // than the last flush's bound; one that reads gets every line.
    void lastFlushIsBounded()
    {
        QTemporaryDir dir;
        FifoReader reader(dir.filePath("fifo"));
        QVERIFY(reader.isValid());
        auto opened = RecordFile::open(reader.path(), kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        QVERIFY(reader.fill());
        RecordWriter writer(std::move(std::get<RecordFile>(opened)));
        writer.add(line(1));
        const QDeadlineTimer patience(kPatienceMs);
        writer.flushBeforeEnd(); // returns, though nobody reads
        QVERIFY(!patience.hasExpired());
        QVERIFY(!linesOf(reader.read()).contains(line(1).chopped(1)));
    }

    // The reader gone: the write fails, said once, and the record stops.
    void readerGone()
    {
        QTemporaryDir dir;
        FifoReader reader(dir.filePath("fifo"));
        auto opened = RecordFile::open(reader.path(), kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        RecordWriter writer(std::move(std::get<RecordFile>(opened)));
        QList<RecordFailure> failures;
        writer.onFailure([&failures](const RecordFailure& failure) { failures << failure; });
        writer.add(line(1));
        reader.close();
        writer.add(line(2));
        writer.add(line(3));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0].systemError, EPIPE);
    }
};

QTEST_GUILESS_MAIN(TestRecordWriter)
#include "tst_recordwriter.moc"
