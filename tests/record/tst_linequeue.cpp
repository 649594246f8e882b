/*
 * Drives a bounded queue of byte lines by pushing lines and taking bytes off its front, as a
 * reader that accepts them in parts would. Two rules are checked: past the bound, the oldest line
 * not yet begun is dropped and counted, and a line begun stays in front until its last byte is
 * taken. What waits is read by draining a copy, so the queue itself can still be checked
 * afterwards.
 */
#include "LineQueue.h"

#include <QTest>

namespace {

// The queue's lines as they would go out, the oldest's rest first.
QList<QByteArray> waiting(LineQueue queue)
{
    QList<QByteArray> lines;
    while (!queue.isEmpty()) {
        lines << queue.front().toByteArray();
        queue.taken(queue.front().size());
    }
    return lines;
}

} // namespace

class TestLineQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boundDropsTheOldest_data()
    {
        QTest::addColumn<int>("bound");
        QTest::addColumn<QList<QByteArray>>("pushed");
        QTest::addColumn<int>("begun"); // bytes of the oldest line gone out before the pushes
        QTest::addColumn<QList<QByteArray>>("left");
        QTest::addColumn<int>("lost");
        QTest::addColumn<QByteArray>("newestLost");
        QTest::newRow("within the bound: all kept")
            << 3 << QList<QByteArray>{"a\n", "b\n", "c\n"} << 0
            << QList<QByteArray>{"a\n", "b\n", "c\n"} << 0 << QByteArray();
        QTest::newRow("past the bound: the oldest dropped, counted")
            << 2 << QList<QByteArray>{"a\n", "b\n", "c\n", "d\n"} << 0
            << QList<QByteArray>{"c\n", "d\n"} << 2 << QByteArray("b\n");
        // With "ab" gone out, the rest "c\n" of the first line still counts towards the bound of
        // 2. Pushing "c\n" drops "b\n", then pushing "d\n" drops that "c\n": two lost, the newest
        // of them "c\n".
        QTest::newRow("a line begun is never dropped: the one after it is")
            << 2 << QList<QByteArray>{"abc\n", "b\n", "c\n", "d\n"} << 2 << QList<QByteArray>{"d\n"}
            << 2 << QByteArray("c\n");
    }
    void boundDropsTheOldest()
    {
        QFETCH(int, bound);
        QFETCH(QList<QByteArray>, pushed);
        QFETCH(int, begun);
        QFETCH(QList<QByteArray>, left);
        QFETCH(int, lost);
        QFETCH(QByteArray, newestLost);
        LineQueue queue(bound);
        queue.push(pushed.takeFirst());
        queue.taken(begun);
        QCOMPARE(queue.atLineStart(), begun == 0);
        for (const QByteArray& line : pushed)
            queue.push(line);
        QCOMPARE(queue.lost(), lost);
        QCOMPARE(queue.newestLost(), newestLost);
        if (begun > 0)
            left.prepend(QByteArray("abc\n").mid(begun));
        QCOMPARE(waiting(queue), left);
        // takeLost gives the count and sets it back to 0, so the same losses are not counted
        // twice.
        QCOMPARE(queue.takeLost(), lost);
        QCOMPARE(queue.lost(), 0);
    }

    // A line given to the reader in parts leaves the queue when it is
    // taken whole; a line put first goes between lines, never inside one.
    void partsAndFirstLines()
    {
        LineQueue queue(10);
        queue.push("one\n");
        queue.push("two\n");
        queue.putFirst("first\n");
        QCOMPARE(queue.front(), "first\n");
        queue.taken(6);
        queue.taken(2);
        QCOMPARE(queue.front(), "e\n");
        // Two bytes of "one\n" are gone, so this line has to wait behind the remaining "e\n".
        queue.putFirst("lost\n");
        QCOMPARE(waiting(queue), (QList<QByteArray>{"e\n", "lost\n", "two\n"}));
        queue.clear();
        QVERIFY(queue.isEmpty());
        QVERIFY(queue.atLineStart());
    }
};

QTEST_APPLESS_MAIN(TestLineQueue)
#include "tst_linequeue.moc"
