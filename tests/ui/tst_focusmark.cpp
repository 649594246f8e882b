#include "AtTheScreensDpi.h"
#include "ActiveWindow.h"
#include "FormAccess.h"

#include <QApplication>

#include <memory>

namespace {

const QColor kOrange(255, 128, 0), kBlack(0, 0, 0);

// The controls that take the focus, in the order Tab visits them.
const QStringList kFocusable{"Text9", "Command1", "Command2", "Option1", "Command3"};

// A point of the window in the grabbed picture, whatever the scale.
QColor colourAt(const QImage& image, QPointF point)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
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

} // namespace

// The mark of the focus, as a person sees it on the window; at 100 % here,
// at 150 % when the suite runs the same test with QT_SCALE_FACTOR=1.5.
class TestFocusMark : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<ActiveWindow>();
        m_form = &m_window->form;
        QVERIFY(m_window->isActive());
    }
    void cleanup()
    {
        m_form = nullptr;
        m_window.reset();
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
    std::unique_ptr<ActiveWindow> m_window;
    MainWindow* m_form = nullptr; // the window's form
};

SORVANE_TEST_MAIN_AT_THE_SCREENS_DPI(TestFocusMark)
#include "tst_focusmark.moc"
