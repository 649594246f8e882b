/*
 * Checks how a port's option button tells which device it stands for: the tool tip holds the path
 * as configured, the accessible description the same device in words. Two tests build a MainWindow
 * with one port set to a long adapter path and find the button through FormAccess; one sends a
 * tool tip event, the other turns accessibility on. The table in between tests spokenDevice, the
 * wording itself, without a window.
 */
#include "DeviceWords.h"
#include "FormAccess.h"
#include "SuitePorts.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QScopeGuard>

class TestPortToolTip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void optionNamesItsDeviceWhenShown_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("port");
        QTest::newRow("COM 1") << "Option1" << 1;
        QTest::newRow("COM 2") << "Option2" << 2;
    }
    void optionNamesItsDeviceWhenShown()
    {
        QFETCH(QString, option);
        QFETCH(int, port);
        const QString adapter = "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
        // Only the port under test gets the adapter's path. The conditional below yields the
        // member itself, not a copy, so the assignment changes ports.
        PortConfiguration ports = suitePorts();
        (port == 1 ? ports.com1 : ports.com2) = PortChoice{adapter};
        MainWindow form(ports);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FormAccess ui{form};
        QRadioButton* button = ui.option(qPrintable(option));
        // Kept to check that naming the device leaves the button's visible text as it was.
        const QString caption = button->text();

        // Named when the tool tip is shown, as the system names it then.
        button->setToolTip(QString());
        // Made by hand and delivered directly, the event needs neither a real pointer nor the
        // usual delay: sendEvent returns once it has been handled, so the tool tip can be read
        // right after.
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &hover);

        QCOMPARE(button->toolTip(), adapter);
        QCOMPARE(button->text(), caption);
        // A screen reader reads the device in words, not slash by slash.
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
                 "dispositivo usb FTDI FT232R if00 port0");
    }

    void deviceInWords_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("words");
        // The leading /dev/ is dropped and a description, when there is one, follows after a
        // comma.
        QTest::newRow("adapter") << "/dev/ttyUSB0"
                                 << "FT232R USB UART"
                                 << "dispositivo ttyUSB0, FT232R USB UART";
        QTest::newRow("built-in port") << "/dev/ttyS0"
                                       << ""
                                       << "dispositivo ttyS0";
        // Below /dev/ the rest of the path is kept, with the slash said as a blank: pts/3 becomes
        // "pts 3".
        QTest::newRow("pseudo-terminal") << "/dev/pts/3"
                                         << ""
                                         << "dispositivo pts 3";
        // The directories serial/by-id are not said, and hyphens and underscores become blanks.
        QTest::newRow("adapter's stable name") << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"
                                               << ""
                                               << "dispositivo usb FTDI FT232R if00 port0";
        // Outside /dev only the last part of the path is said, so com-1 becomes "com 1" and the
        // home directory is left out.
        QTest::newRow("link elsewhere") << "/home/anna/linee/com-1"
                                        << ""
                                        << "dispositivo com 1";
        QTest::newRow("Windows") << "COM1"
                                 << ""
                                 << "dispositivo COM1";
    }
    void deviceInWords()
    {
        QFETCH(QString, device);
        QFETCH(QString, description);
        QFETCH(QString, words);
        QCOMPARE(spokenDevice(device, description), words);
    }

    // While a screen reader is active, whether from before the window or
    // from later, the option describes its device without being hovered or
    // focused.
    void screenReaderHearsTheDevice_data()
    {
        QTest::addColumn<bool>("activeFirst");
        QTest::newRow("active before the window") << true;
        QTest::newRow("active once the window is up") << false;
    }
    void screenReaderHearsTheDevice()
    {
        QFETCH(bool, activeFirst);
        const QString adapter = "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
        PortConfiguration ports = suitePorts();
        ports.com1 = PortChoice{adapter};
        // The active state belongs to the whole process, so it would last into the next row, which
        // must start without it. The guard resets it also when a failed check returns early and,
        // being declared before the form, runs after the form is destroyed.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        if (activeFirst)
            QAccessible::setActive(true);
        MainWindow form(ports);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // For the second row this is the moment a screen reader arrives, with the window already
        // exposed; for the first it repeats the state set before.
        QAccessible::setActive(true);
        // Asked right after the activation, with no events processed in between by the test, so
        // the description has to be ready without a later turn of the event loop.
        QAccessibleInterface* option =
            QAccessible::queryAccessibleInterface(FormAccess{form}.option("Option1"));
        QVERIFY(option);
        QCOMPARE(option->text(QAccessible::Description), "dispositivo usb FTDI FT232R if00 port0");
        // The tool tip is filled in as well, though no tool tip event was sent, and it keeps the
        // path rather than the words.
        QCOMPARE(FormAccess{form}.option("Option1")->toolTip(), adapter);
    }
};

QTEST_MAIN(TestPortToolTip)
#include "tst_porttooltip.moc"
