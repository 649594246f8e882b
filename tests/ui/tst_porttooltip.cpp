#include "FormAccess.h"

#include <QApplication>
#include <QHelpEvent>

class TestPortToolTip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void optionNamesItsDeviceWhenShown_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("COM 1") << "Option1" << QByteArray("SORVANE_COM1");
        QTest::newRow("COM 2") << "Option2" << QByteArray("SORVANE_COM2");
    }
    void optionNamesItsDeviceWhenShown()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, variable);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FormAccess ui{form};
        QRadioButton* button = ui.option(qPrintable(option));
        const QString caption = button->text();

        // Pointed at another adapter after start: the tool tip follows.
        const QByteArray before = qgetenv(variable.constData());
        qputenv(variable.constData(), "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &hover);
        qputenv(variable.constData(), before);

        QCOMPARE(button->toolTip(), "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
        QCOMPARE(button->text(), caption);
    }
};

QTEST_MAIN(TestPortToolTip)
#include "tst_porttooltip.moc"
