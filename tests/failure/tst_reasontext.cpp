#include "FailureText.h"

#include <QTest>

// The whole reason, as the port lamp's tool tip and the terminal show it:
// what happened on which device, then why.
class TestReasonText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framesTheFailure_data()
    {
        QTest::addColumn<PortReason>("reason"); // on /dev/ttyUSB0
        QTest::addColumn<QString>("frame");     // %1 the device, %2 why
        const QString device = "/dev/ttyUSB0";
        QTest::newRow("an open refused") << PortReason(PortFailure(PortFailure::HeldOpen{}, device))
                                         << "Impossibile aprire %1: %2";
        QTest::newRow("the line lost") << PortReason(PortFailure(PortFailure::LineLost{}, device))
                                       << "Collegamento perso su %1: %2";
        QTest::newRow("a warning, the port still open")
            << PortReason(PortWarning{device, {"minicom", 4242}}) << "Attenzione su %1: %2";
    }
    void framesTheFailure()
    {
        QFETCH(PortReason, reason);
        QFETCH(QString, frame);
        const QString why = std::holds_alternative<PortWarning>(reason)
                                ? warningText(std::get<PortWarning>(reason))
                                : failureText(std::get<PortFailure>(reason));
        QCOMPARE(reasonText(reason), frame.arg("/dev/ttyUSB0", why));
    }
};

QTEST_APPLESS_MAIN(TestReasonText)
#include "tst_reasontext.moc"
