#include "ReceivedTextBox.h"

#include <QAccessible>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Counts the box's paints and notes the text each one drew.
struct PaintWatch : QObject {
    int paints = 0;
    QString painted;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted = static_cast<QLineEdit*>(watched)->text();
        }
        return false;
    }
};

// A window with the box in it, shown, its paints watched.
struct Window {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QPushButton* button = new QPushButton("Blocca", &window);
    PaintWatch watch;

    explicit Window(Qt::FocusPolicy focus = Qt::NoFocus) // no blinking cursor to add paints
    {
        window.resize(420, 110);
        box->setGeometry(10, 10, 400, 24);
        button->setGeometry(10, 44, 100, 24);
        box->setFocusPolicy(focus);
        window.show();
        if (focus != Qt::NoFocus)
            box->setFocus();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not shown");
        box->installEventFilter(&watch);
    }
    // What the screen shows of the window, and what a full repaint would show.
    QImage onScreen() const
    {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage fullRepaint() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The largest difference of one colour of one pixel, in levels of 255.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                          qAlpha(p) - qAlpha(q)})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

constexpr auto kLong = 1h; // an interval that never ends within a test

} // namespace

class TestReceivedTextBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstChangeIsPaintedAtOnce()
    {
        Window w;
        ReceivedTextBox received(w.box, kLong);
        received.show("abc");
        QCOMPARE(w.box->text(), QString("abc"));
        QCOMPARE(w.box->cursorPosition(), 0); // the front in view
        QTRY_COMPARE(w.watch.painted, QString("abc"));
    }

    // Later changes go into the box when they are shown; until then the
    // whole newest text is the one it holds.
    void laterChangesGoIntoTheBoxAsTheyAreShown()
    {
        Window w;
        ReceivedTextBox received(w.box, 1s); // long enough that nothing is late
        received.show("a");
        QTRY_COMPARE(w.watch.painted, QString("a"));
        received.show("ba");
        received.show("cba");
        QCOMPARE(w.box->text(), QString("a"));
        QCOMPARE(w.watch.painted, QString("a"));
        QTRY_COMPARE(w.watch.painted, QString("cba"));
        QCOMPARE(w.box->text(), QString("cba"));
        QCOMPARE(w.box->cursorPosition(), 0);
    }

    // A screen reader reads what the eye sees, no more often: with one
    // active, the box still takes a change only when it is shown.
    void withAScreenReaderTheBoxChangesAsItIsShown()
    {
        Window w;
        ReceivedTextBox received(w.box, 1s);
        received.show("a");
        QTRY_COMPARE(w.watch.painted, QString("a"));
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        received.show("ba");
        QCOMPARE(w.box->text(), QString("a"));
        QCOMPARE(w.watch.painted, QString("a"));
        QTRY_COMPARE(w.watch.painted, QString("ba"));
        QCOMPARE(w.box->text(), QString("ba"));
    }

    // 30 characters a second for a second, as at 300 bit/s, on a clock the
    // test keeps: the box takes a new text four times a second, each with the
    // first change after its 250 ms, and the last one soon after it stops.
    void steadyChangesShowFourTimesASecond()
    {
        Window w;
        std::chrono::steady_clock::time_point now{};
        ReceivedTextBox received(w.box, ReceivedTextBox::kInterval, [&now] { return now; });
        const int before = w.watch.paints;
        QList<qint64> shownAt; // ms on the test's clock
        connect(w.box, &QLineEdit::textChanged, this, [&] {
            shownAt << std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch())
                           .count();
        });
        QString text;
        for (int n = 0; n < 30; ++n) {
            now = std::chrono::steady_clock::time_point{} + n * 33ms;
            text.prepend(QChar('a' + n % 26));
            received.show(text);
        }
        QCOMPARE(shownAt, (QList<qint64>{0, 264, 528, 792}));
        QCOMPARE(w.watch.paints - before, 4);
        QTRY_COMPARE(w.watch.painted, text); // the last one, a little late
        QCOMPARE(shownAt.size(), 5);
        QTRY_COMPARE(w.onScreen(), w.fullRepaint()); // no stale pixels left
    }

    // The frame drawn from its picture: the box looks as it does without,
    // also as the focus comes and goes and the picture must change.
    void theBoxLooksAsWithoutIt()
    {
        Window w(Qt::StrongFocus);
        QLineEdit plain(&w.window);
        plain.setGeometry(w.box->geometry().translated(0, 60));
        plain.show();
        ReceivedTextBox received(w.box, kLong);
        const auto looks = [&](QLineEdit* box, bool focused) {
            QWidget* focus = focused ? static_cast<QWidget*>(box) : w.button;
            focus->setFocus();
            if (!QTest::qWaitFor([&] { return focus->hasFocus(); }))
                qFatal("the focus did not move");
            return box->grab().toImage();
        };
        for (const bool focused : {false, true, false, true}) {
            plain.setText("SYN F 1234");
            plain.setCursorPosition(0);
            received.show("SYN F 1234");
            const QImage expected = looks(&plain, focused);
            const QImage actual = looks(w.box, focused);
            QCOMPARE(actual.size(), expected.size());
            // The same to the eye: the frame's antialiased edge, blended in
            // a picture first, may round one or two levels of 255 apart.
            QVERIFY2(largestDifference(actual, expected) <= 2,
                     qPrintable(QString::number(largestDifference(actual, expected))));
        }
    }

    // Whatever the user does to the box, it is done to the whole text, the
    // part not painted yet included, and it shows at once.
    void userTouchActsOnTheWholeTextAtOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typing") << "key"
                                << "kcba";
        QTest::newRow("deleting") << "delete"
                                  << "ba";
        QTest::newRow("clicking") << "click"
                                  << "cba";
        QTest::newRow("selecting all") << "select all"
                                       << "cba";
    }
    void userTouchActsOnTheWholeTextAtOnce()
    {
        QFETCH(QString, action);
        QFETCH(QString, expected);
        Window w(Qt::StrongFocus);
        ReceivedTextBox received(w.box, kLong); // nothing shows by the interval
        received.show("a");
        received.show("cba"); // not shown yet

        if (action == "key")
            QTest::keyClick(w.box, Qt::Key_K);
        else if (action == "delete")
            QTest::keyClick(w.box, Qt::Key_Delete);
        else if (action == "click")
            QTest::mouseClick(w.box, Qt::LeftButton);
        else
            QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);

        QCOMPARE(w.box->text(), expected); // what decoding reads next
        if (action == "select all")
            QCOMPARE(w.box->selectedText(), expected);
        QTRY_COMPARE(w.watch.painted, expected);
    }

    // Given only the front of a long text that it can show, the box looks
    // exactly as a box holding the whole text, whatever the characters and
    // however far the text reaches past the edge. A character of another
    // font behind the front may move the line: then the box takes it whole,
    // so whether every byte value is cut depends on the font.
    void frontLooksAsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<bool>>("frontOnly");
        QString telegrams; // every lamp in turn, newest first, as at the bound
        for (const char command : QByteArray("FPZd").repeated(24))
            telegrams += QString(QChar(command)) + QChar(0x16);
        QString everyByte;
        for (int code = 0; code < 256; ++code)
            everyByte += QChar(char16_t(code));
        QTest::newRow("telegrams") << telegrams << std::optional(true);
        QTest::newRow("every byte value") << everyByte << std::optional<bool>();
        QTest::newRow("wide letters") << QString(192, 'W') << std::optional(true);
        QTest::newRow("narrow letters") << QString(192, 'i') << std::optional(true);
        QTest::newRow("kerned pairs") << QString("AVTaWaLTYo").repeated(20) << std::optional(true);
        QTest::newRow("accented letters")
            << QString("àèéìòùÀÈÉÌÒÙçÇ").repeated(14) << std::optional(true);
        QTest::newRow("control characters")
            << (QString(96, QChar(0x16)) + QString(96, 'x')) << std::optional(true);
    }
    void frontLooksAsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<bool>, frontOnly);
        Window w;
        ReceivedTextBox received(w.box, 0ms); // every change shown at once
        QLineEdit whole(&w.window);
        CachedPanelStyle style(w.box->style()->name());
        whole.setStyle(&style);
        whole.setAttribute(Qt::WA_OpaquePaintEvent);
        whole.setFocusPolicy(Qt::NoFocus);
        whole.setGeometry(w.box->geometry().translated(0, 60));
        whole.setAlignment(w.box->alignment());
        whole.show();
        for (qsizetype length = 1; length <= text.size(); ++length) {
            const QString shown = text.left(length);
            received.show(shown);
            whole.setText(shown);
            whole.setCursorPosition(0);
            const QImage expected = whole.grab().toImage();
            QVERIFY2(w.box->grab().toImage() == expected, qPrintable(QString::number(length)));
            if (QTest::currentTestFailed())
                return;
        }
        if (frontOnly)
            QCOMPARE(w.box->text().size() < text.size(), *frontOnly);
        QVERIFY(text.startsWith(w.box->text()));
    }

    // The whole text comes into the box as soon as the user or a screen
    // reader comes to it.
    void wholeTextComesWithTheUser_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("a click") << "click";
        QTest::newRow("a key") << "key";
        QTest::newRow("the focus") << "focus";
        QTest::newRow("a menu") << "menu";
        QTest::newRow("a screen reader") << "screen reader";
    }
    void wholeTextComesWithTheUser()
    {
        QFETCH(QString, action);
        Window w(Qt::StrongFocus);
        w.button->setFocus();
        QTRY_VERIFY(w.button->hasFocus());
        ReceivedTextBox received(w.box, kLong);
        const QString text = QString("0123456789").repeated(19) + "ab";
        received.show(text);
        QVERIFY(w.box->text().size() < text.size());

        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        if (action == "click") {
            QTest::mouseClick(w.box, Qt::LeftButton);
        } else if (action == "key") {
            QKeyEvent key(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
            QApplication::sendEvent(w.box, &key);
        } else if (action == "focus") {
            w.box->setFocus(Qt::TabFocusReason);
        } else if (action == "menu") {
            w.box->setContextMenuPolicy(Qt::NoContextMenu); // no menu to close again
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(2, 2));
            QApplication::sendEvent(w.box, &menu);
        } else {
            QAccessible::setActive(true);
        }
        QCOMPARE(w.box->text(), text);
    }

    // Typing while characters arrive: each keystroke shows at once.
    void typingShowsWhileDataFlows()
    {
        Window w(Qt::StrongFocus);
        ReceivedTextBox received(w.box, kLong);
        received.show("x");
        for (const char* key : {"1", "2", "3"}) {
            received.show("x" + w.box->text()); // a chunk not shown yet
            QTest::keyClicks(w.box, key);
            QCOMPARE(w.box->text().front(), QChar(key[0]));
            QTRY_COMPARE(w.watch.painted, w.box->text());
        }
    }

    // The focus coming into the box (Tab, a click) shows the newest text at once.
    void focusShowsTheNewestText()
    {
        Window w(Qt::StrongFocus);
        ReceivedTextBox received(w.box, kLong);
        w.button->setFocus();
        QTRY_VERIFY(w.button->hasFocus());
        received.show("a");
        received.show("ba"); // not shown yet
        QCOMPARE(w.box->text(), QString("a"));
        w.box->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.box->text(), QString("ba"));
        QTRY_COMPARE(w.watch.painted, QString("ba"));
    }
};

QTEST_MAIN(TestReceivedTextBox)
#include "tst_receivedtextbox.moc"
