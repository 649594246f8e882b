#include "AccessibleFactory.h"
#include "FormAccess.h"
#include "PacedLine.h"
#include "PtyPair.h"
#include "ShownWindow.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

namespace {

const QByteArray SYN("\x16");

// What the received-text box tells a screen reader, as the accessibility
// layer hands it on: each event counted by kind, the changes applied to a
// copy of the text as a screen reader keeps one, and the most changes told
// between two paintings of the box.
struct BoxEvents {
    QObject* box = nullptr;
    int paints = 0;
    int inserted = 0, removed = 0, updated = 0, caretMoves = 0, others = 0;
    int changesSincePaint = 0, mostChangesBetweenPaints = 0;
    QString heardText; // the box's text as the events tell it

    int changes() const { return inserted + removed + updated; }
    QString counts() const
    {
        return QStringLiteral("%1 paintings; %2 inserted, %3 removed, %4 updated, %5 caret moves, "
                              "%6 other; at most %7 changes between two paintings")
            .arg(paints)
            .arg(inserted)
            .arg(removed)
            .arg(updated)
            .arg(caretMoves)
            .arg(others)
            .arg(mostChangesBetweenPaints);
    }
    void take(QAccessibleEvent* event)
    {
        if (event->object() != box)
            return;
        switch (event->type()) {
        case QAccessible::TextInserted: {
            auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
            heardText.insert(insert->changePosition(), insert->textInserted());
            ++inserted;
            break;
        }
        case QAccessible::TextRemoved: {
            auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
            heardText.remove(remove->changePosition(), remove->textRemoved().size());
            ++removed;
            break;
        }
        case QAccessible::TextUpdated: {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            heardText.replace(update->changePosition(), update->textRemoved().size(),
                              update->textInserted());
            ++updated;
            break;
        }
        case QAccessible::TextCaretMoved: ++caretMoves; return;
        default: ++others; return;
        }
        mostChangesBetweenPaints = std::max(mostChangesBetweenPaints, ++changesSincePaint);
    }
};

// The update handler is a plain function: it hands each event to the one
// listener of the test under way.
BoxEvents* g_listener = nullptr;
void hear(QAccessibleEvent* event)
{
    if (g_listener)
        g_listener->take(event);
}

class PaintCounter : public QObject {
public:
    explicit PaintCounter(BoxEvents& events) : m_events(events) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++m_events.paints;
            m_events.changesSincePaint = 0;
        }
        return false;
    }

private:
    BoxEvents& m_events;
};

} // namespace

// The received-text box as a screen reader is told of it, on a real display
// with the accessibility bus, while characters flow at 300 bit/s.
class TestBoxEvents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        installAccessibleFactory();
        // The accessibility layer is on once it has reached the bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
    }

    // The box is told at most once per painting, only what changed: the
    // characters that arrived in front and those dropped from the far end
    // once the box is full; a screen reader keeping the text from these
    // changes has the box's whole text, and reads, selects and copies it.
    void boxTellsWhatChangedAtMostOncePerPainting()
    {
        ShownWindow window;
        QVERIFY(window.show());
        MainWindow& form = *window.form;
        PtyPair com1;
        FormAccess ui{form};
        ui.pointPortAt(1, com1.device());
        QLineEdit* box = ui.receivedBox();

        BoxEvents events;
        events.box = box;
        events.heardText = box->text();
        PaintCounter paints(events);
        box->installEventFilter(&paints);
        g_listener = &events;
        const auto previous = QAccessible::installUpdateHandler(&hear);
        ui.receive();
        box->setFocus(); // where a screen reader reads it

        // More than the box keeps, so that the oldest are dropped, and no
        // stretch of it like another: telegrams numbered as they go.
        PacedLine line(com1);
        QByteArray telegrams;
        for (int i = 0; telegrams.size() < 240; ++i)
            telegrams += SYN + "FPZd"[i % 4] + QByteArray::number(i);
        line.send(telegrams);
        QTRY_VERIFY_WITH_TIMEOUT(line.sent() == telegrams.size(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(box->text().size(), 192, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(events.heardText, box->text(), 5000);
        QAccessible::installUpdateHandler(previous);
        g_listener = nullptr;
        qInfo("%lld characters received: %s", qint64(telegrams.size()),
              qPrintable(events.counts()));

        QCOMPARE(events.updated, 0);
        QCOMPARE(events.caretMoves, 0);
        QVERIFY2(events.mostChangesBetweenPaints <= 2, qPrintable(events.counts()));
        QVERIFY2(events.changes() <= 2 * events.paints, qPrintable(events.counts()));
        QCOMPARE(box->cursorPosition(), 0); // the newest characters in front

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), box->text());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), box->text());
    }
};

QTEST_MAIN(TestBoxEvents)
#include "tst_boxevents.moc"
