#include "AtTheScreensDpi.h"
#include "FormAccess.h"
#include "ShownWindow.h"

#include <QApplication>
#include <QRadioButton>

#include <memory>

namespace {

const QColor kOrange(255, 128, 0), kBlack(0, 0, 0);

// The controls that take the focus, in the order Tab visits them.
const QStringList kFocusable{"Text9", "Command1", "Command2", "Option1", "Command3"};

// A point of the window in the grabbed picture, whatever the scale.
QColor colourAt(const QImage& image, QPointF point)
{
    const qreal ratio = image.devicePixelRatio();
    return QColor(image.pixel(int(point.x() * ratio), int(point.y() * ratio)));
}

// Two pixels outside the control, on its left, top and bottom edges: in
// the middle of a 2-pixel frame that stands 1 pixel off the control; three
// outside, in a 3-pixel frame 2 off, on a screen of 144 dots per inch.
QList<QPointF> frameSides(const QWidget& control)
{
    const QRect place(control.mapTo(control.window(), QPoint(0, 0)), control.size());
    const qreal middle = control.logicalDpiX() >= 144 ? 3 : 2;
    return {QPointF(place.left() - middle, place.center().y()),
            QPointF(place.left() + 8, place.top() - middle),
            QPointF(place.left() + 8, place.bottom() + 1 + middle)};
}

// Just beyond the frame, on its sides: the window's own colour, the frame
// being no wider than the control by more than itself. An option button's
// caption runs on to the right, where its frame ends: its left, top and
// bottom only.
QList<QPointF> beyondTheFrame(const QWidget& control)
{
    const QRect place(control.mapTo(control.window(), QPoint(0, 0)), control.size());
    const qreal beyond = control.logicalDpiX() >= 144 ? 6 : 4; // gap, frame, one more
    QList<QPointF> points{QPointF(place.left() - beyond, place.center().y()),
                          QPointF(place.center().x(), place.top() - beyond),
                          QPointF(place.center().x(), place.bottom() + beyond)};
    if (!qobject_cast<const QRadioButton*>(&control))
        points << QPointF(place.right() + beyond, place.center().y());
    return points;
}

// The window as it paints itself for the screen.
QImage screenshotOf(QWidget& window)
{
    return window.grab().toImage();
}

} // namespace

// The mark of the focus, as a person sees it on the window; at 100 % here,
// at 150 % when the suite runs the same test with QT_SCALE_FACTOR=1.5.
class TestFocusMark : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_window.show());
        m_form = m_window.form;
        QVERIFY(m_window.activate());
    }
    void cleanup()
    {
        m_form = nullptr;
        m_window.close();
    }

    void framesTheFocusedControlOnly_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("selectedPort"); // the option button that is set
        for (const QString& control : kFocusable)
            QTest::newRow(qPrintable(control)) << control << "Option1";
        QTest::newRow("COM 2, selected") << "Option2"
                                         << "Option2";
    }
    void framesTheFocusedControlOnly()
    {
        QFETCH(QString, focused);
        QFETCH(QString, selectedPort);
        FormAccess ui{*m_form};
        ui.option(qPrintable(selectedPort))->setChecked(true);
        ui.get<QWidget>(qPrintable(focused))->setFocus();
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);

        QStringList controls = kFocusable;
        controls.replace(controls.indexOf("Option1"), selectedPort);
        const QImage image = m_form->grab().toImage();
        for (const QString& name : controls) {
            const QColor expected = name == focused ? kBlack : kOrange;
            for (const QPointF point : frameSides(*ui.get<QWidget>(qPrintable(name))))
                QVERIFY2(colourAt(image, point) == expected,
                         qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                        .arg(name)
                                        .arg(point.x())
                                        .arg(point.y())
                                        .arg(colourAt(image, point).name())));
        }
    }

    // As the window shows it: the frame around the focused control, no wider
    // than it, and gone from the control that had the focus before.
    void hugsTheFocusedControl_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("focused");
        QTest::newRow("from the box to Ricevi i dati") << "Text9"
                                                       << "Command2";
        QTest::newRow("from Ricevi i dati to COM 1") << "Command2"
                                                     << "Option1";
        QTest::newRow("from COM 1 to Esci") << "Option1"
                                            << "Command3";
    }
    void hugsTheFocusedControl()
    {
        QFETCH(QString, before);
        QFETCH(QString, focused);
        FormAccess ui{*m_form};
        QWidget* earlier = ui.get<QWidget>(qPrintable(before));
        QWidget* now = ui.get<QWidget>(qPrintable(focused));
        earlier->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), earlier);
        QTRY_COMPARE(colourAt(screenshotOf(*m_form), frameSides(*earlier)[0]), kBlack);
        now->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), now);
        QTRY_COMPARE(colourAt(screenshotOf(*m_form), frameSides(*now)[0]), kBlack);

        const QImage shown = screenshotOf(*m_form);
        for (const QPointF point : frameSides(*now))
            QCOMPARE(colourAt(shown, point), kBlack);
        for (const QPointF point : beyondTheFrame(*now))
            QVERIFY2(colourAt(shown, point) == kOrange,
                     qPrintable(QStringLiteral("beyond the frame at %1,%2: %3")
                                    .arg(point.x())
                                    .arg(point.y())
                                    .arg(colourAt(shown, point).name())));
        for (const QPointF point : frameSides(*earlier))
            QCOMPARE(colourAt(shown, point), kOrange);
    }

    // The mark goes where the focus goes, and leaves nothing behind.
    void followsTab()
    {
        FormAccess ui{*m_form};
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), "Command1");
        QTRY_COMPARE(colourAt(m_form->grab().toImage(), frameSides(*ui.button("Command1"))[0]),
                     kBlack);
        QCOMPARE(colourAt(m_form->grab().toImage(), frameSides(*ui.text9())[0]), kOrange);
    }

private:
    ShownWindow m_window;
    MainWindow* m_form = nullptr; // the window's form
};

SORVANE_TEST_MAIN_AT_THE_SCREENS_DPI(TestFocusMark)
#include "tst_focusmark.moc"
