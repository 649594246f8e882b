#include "FormTable.h"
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
    // however far the text reaches past the edge, also as it grows at its
    // front while characters arrive, also in the form's font,
    // laid out without shaping and with no other face, and set right as
    // the form sets it. A character of another font behind the front may
    // move the line: then the box takes it whole, so whether every byte
    // value is cut depends on the font.
    void frontLooksAsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<bool>>("frontOnly");
        QTest::addColumn<bool>("formFont");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::addColumn<bool>("newestFirst");
        QString telegrams; // every lamp in turn, newest first, as at the bound
        for (const char command : QByteArray("FPZd").repeated(24))
            telegrams += QString(QChar(command)) + QChar(0x16);
        QString everyByte;
        for (int code = 0; code < 256; ++code)
            everyByte += QChar(char16_t(code));
        QString noFace; // control characters of the upper half: no face draws them
        for (int code = 0x80; code < 0xa0; ++code)
            noFace += QChar(char16_t(code));
        const struct {
            const char* name;
            QString text;
            std::optional<bool> frontOnly;
        } texts[] = {
            {"telegrams", telegrams, true},
            {"every byte value", everyByte, std::nullopt},
            {"wide letters", QString(192, 'W'), true},
            {"narrow letters", QString(192, 'i'), true},
            {"kerned pairs", QString("AVTaWaLTYo").repeated(20), true},
            {"accented letters", QString("àèéìòùÀÈÉÌÒÙçÇ").repeated(14), std::nullopt},
            {"tall and deep letters apart and together",
             QString(150, 'x') + '_' + QString(20, 'x') + QChar(0xc5) + QString(150, 'x'),
             std::nullopt},
            {"control characters", QString(96, QChar(0x16)) + QString(96, 'x'), true},
            {"characters no face has", noFace.repeated(6), std::nullopt},
            {"tabs among letters", QString("ab\tcd\t\tef").repeated(16), std::nullopt},
            {"one character", QString("F"), false},
        };
        for (const bool newestFirst : {false, true})
            for (const bool formFont : {false, true})
                for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight})
                    for (const auto& [name, text, frontOnly] : texts)
                        QTest::addRow("%s, %s, %s, %s", name, formFont ? "form's font" : "own font",
                                      alignment == Qt::AlignLeft ? "left" : "right",
                                      newestFirst ? "growing at its front" : "growing at its end")
                            << text << (formFont ? std::optional<bool>() : frontOnly) << formFont
                            << alignment << newestFirst;
    }
    void frontLooksAsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<bool>, frontOnly);
        QFETCH(bool, formFont);
        QFETCH(Qt::Alignment, alignment);
        QFETCH(bool, newestFirst);
        Window w;
        if (formFont) {
            QFont font(QString::fromLatin1(form::kFontFamily));
            font.setStyleHint(QFont::SansSerif);
            font.setPointSizeF(form::kFontPoints);
            font.setStyleStrategy(
                QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoFontMerging));
            w.box->setFont(font);
        }
        w.box->setAlignment(alignment | Qt::AlignVCenter);
        ReceivedTextBox received(w.box, 0ms); // every change shown at once
        QLineEdit whole(&w.window);
        CachedPanelStyle style(w.box->style()->name()); // the same picture of the panel
        whole.setStyle(&style);
        whole.setAttribute(Qt::WA_OpaquePaintEvent);
        whole.setFocusPolicy(Qt::NoFocus);
        whole.setGeometry(w.box->geometry().translated(0, 60));
        whole.setAlignment(w.box->alignment());
        whole.setFont(w.box->font());
        whole.show();
        for (qsizetype length = 1; length <= text.size(); ++length) {
            // as characters arrive, the newest first, or cut at every length
            const QString shown = newestFirst ? text.right(length) : text.left(length);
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
        // Holding a front, the box lays nothing out itself.
        const bool front = w.box->text().size() < text.size();
        QCOMPARE(w.box->echoMode(), front ? QLineEdit::NoEcho : QLineEdit::Normal);
        received.show(QString());
        QCOMPARE(w.box->echoMode(), QLineEdit::Normal);
        whole.clear();
        QCOMPARE(w.box->grab().toImage(), whole.grab().toImage());
    }

    // In the form's font a text of letters that stand tall and letters that
    // reach deep stands a pixel taller than either, and the box centres its
    // line by that: fronts of other characters, one after the other, stand
    // where the box itself puts them.
    void changingFrontsLookAsTheWholeText()
    {
        QFont font(QString::fromLatin1(form::kFontFamily));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(form::kFontPoints);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoFontMerging));
        for (const int height : {24, 25}) { // either pixel left over above the line
            Window w;
            w.box->setFont(font);
            w.box->resize(w.box->width(), height);
            ReceivedTextBox received(w.box, 0ms);
            QLineEdit whole(&w.window);
            CachedPanelStyle style(w.box->style()->name());
            whole.setStyle(&style);
            whole.setAttribute(Qt::WA_OpaquePaintEvent);
            whole.setFocusPolicy(Qt::NoFocus);
            whole.setGeometry(w.box->geometry().translated(0, 60));
            whole.setFont(font);
            whole.show();
            const QString rest(300, 'x');
            for (const QString& front :
                 {QString(), QString(QChar(0xc5)), QString("_"), QString(QChar(0xc5)) + "_",
                  QString("|") + QChar(0xc0), QString("x")}) {
                const QString text = front + rest;
                received.show(text);
                QVERIFY(w.box->text().size() < text.size());
                whole.setText(text);
                whole.setCursorPosition(0);
                QVERIFY2(w.box->grab().toImage() == whole.grab().toImage(), qPrintable(front));
                // and where the window paints it, in its place
                const QImage window = w.window.grab().toImage();
                QVERIFY2(window.copy(w.box->geometry()) == window.copy(whole.geometry()),
                         qPrintable(front));
            }
        }
    }

    // A click falls on the character under it, also when the box held a
    // front painted for it after the user had scrolled its whole text.
    void aClickFindsTheCharacterUnderIt()
    {
        Window w(Qt::StrongFocus);
        ReceivedTextBox received(w.box, 0ms);
        received.show(QString("0123456789").repeated(19) + "ab");
        QTest::keyClick(w.box, Qt::Key_End); // the box scrolls to the far end
        const QPoint rightEdge(w.box->width() - 4, w.box->height() / 2);
        QTRY_VERIFY(w.box->cursorPositionAt(rightEdge) > w.box->text().size() - 10);
        w.button->setFocus();
        QTRY_VERIFY(w.button->hasFocus());
        const QString text = QString("abcdefghij").repeated(19) + "yz";
        received.show(text);
        QVERIFY(w.box->text().size() < text.size()); // its front, painted for it

        QLineEdit plain(&w.window); // the same text, never scrolled
        plain.setGeometry(w.box->geometry().translated(0, 60));
        plain.setText(text);
        plain.setCursorPosition(0);
        plain.grab();
        const QPoint at(w.box->width() / 3, w.box->height() / 2);
        QTest::mouseClick(w.box, Qt::LeftButton, {}, at);
        QCOMPARE(w.box->text(), text);
        QCOMPARE(w.box->cursorPosition(), plain.cursorPositionAt(at));
        QVERIFY(w.box->cursorPosition() > 0);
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
