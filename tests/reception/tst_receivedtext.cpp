/*
 * Tests the text of the box as a bounded buffer: prepend() puts a chunk in front and cuts the
 * result to 192 characters, while replace() takes the user's text whole.
 */
#include "ReceivedText.h"

#include <QTest>

class TestReceivedText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The box keeps the newest 192 characters, newest chunk first.
    void prependKeepsNewestFirst_data()
    {
        QTest::addColumn<QStringList>("chunks"); // oldest first
        QTest::addColumn<QString>("expected");
        QTest::newRow("one chunk") << QStringList{"ab"} << "ab";
        QTest::newRow("chunk in front, order inside kept") << QStringList{"ab", "cd"} << "cdab";
        QTest::newRow("192 characters all stay")
            << QStringList{QString(190, 'a'), "cd"} << "cd" + QString(190, 'a');
        // 191 + 2 = 193 characters, one too many: the z at the far end, the oldest, goes.
        QTest::newRow("the oldest end goes past 192")
            << QStringList{QString(190, 'a') + "z", "cd"} << "cd" + QString(190, 'a');
        // Inside a chunk the newest character is the last, so the cut takes "xy" from its front;
        // "old" finds no room at all.
        QTest::newRow("a burst longer than 192: its newest end")
            << QStringList{"old", "xy" + QString(192, 'b')} << QString(192, 'b');
    }
    void prependKeepsNewestFirst()
    {
        QFETCH(QStringList, chunks);
        QFETCH(QString, expected);
        ReceivedText text;
        for (const QString& chunk : chunks)
            text.prepend(chunk);
        QCOMPARE(text.text(), expected);
    }

    void userTextStandsAsItIs()
    {
        ReceivedText text;
        text.prepend("abc");
        const QString typed = QString(300, 'u'); // longer than the bound: the user's own
        text.replace(typed);
        QCOMPARE(text.text(), typed);
        // The bound applies again with the next chunk: 301 characters are cut to the n and 191 of
        // the user's.
        text.prepend("n");
        QCOMPARE(text.text(), "n" + QString(191, 'u'));
    }
};

QTEST_APPLESS_MAIN(TestReceivedText)
#include "tst_receivedtext.moc"
