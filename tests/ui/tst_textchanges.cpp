/*
 * Checks textChanges() from a table of before and after texts with the exact list of edits
 * expected between them. Each row runs through one test, which first compares the list itself and
 * then replays it on the old text, so a row whose expected edits don't lead to its own result
 * fails too.
 */
#include "TextChanges.h"

#include <QTest>

using Changes = QList<TextChange>;
Q_DECLARE_METATYPE(Changes)

// The changes of the received text that a screen reader is told.
class TestTextChanges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<Changes>("told");
        QTest::newRow("same") << "cba"
                              << "cba" << Changes{};
        QTest::newRow("first characters") << ""
                                          << "ba" << Changes{{0, "", "ba"}};
        QTest::newRow("arrived in front") << "cba"
                                          << "edcba" << Changes{{0, "", "ed"}};
        // A full box: the oldest go from the far end as the newest come.
        QTest::newRow("full box") << "dcba"
                                  << "fedc" << Changes{{0, "", "fe"}, {4, "ba", ""}};
        // The second position counts in the text the first edit leaves: x in front gives
        // "xFxFxFx", and its last x is at 6, not 5.
        QTest::newRow("repeated telegrams") << "FxFxFx"
                                            << "xFxFxF" << Changes{{0, "", "x"}, {6, "x", ""}};
        QTest::newRow("cleared") << "cba"
                                 << "" << Changes{{0, "cba", ""}};
        QTest::newRow("typed in the middle") << "abcd"
                                             << "abXcd" << Changes{{2, "", "X"}};
        QTest::newRow("deleted in the middle") << "abcd"
                                               << "ad" << Changes{{1, "bc", ""}};
        // Kept ends, a and d, stay out of the edit; one change carries both the removed and the
        // inserted text.
        QTest::newRow("replaced") << "abcd"
                                  << "aXYd" << Changes{{1, "bc", "XY"}};
        QTest::newRow("all new") << "abc"
                                 << "xyz" << Changes{{0, "abc", "xyz"}};
    }
    void changes()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(Changes, told);
        const Changes changes = textChanges(before, after);
        QCOMPARE(changes, told);

        // Applied in turn, they make the new text of the old one.
        QString text = before;
        // Order matters, as each position assumes the edits before it; only the length of the
        // removed text counts here, its characters being compared above.
        for (const TextChange& change : changes)
            text.replace(change.position, change.removed.size(), change.inserted);
        QCOMPARE(text, after);
    }
};

QTEST_GUILESS_MAIN(TestTextChanges)
#include "tst_textchanges.moc"
