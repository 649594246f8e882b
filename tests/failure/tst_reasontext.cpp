#include "FailureText.h"

#include <QTest>

// The whole reason, as the port lamp's tool tip and the terminal show it:
// what happened on which device, then why.
class TestReasonText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framesTheFailure_data()
    {
        QTest::addColumn<PortFailure>("failure");
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("frame"); // %1 the device, %2 why
        QTest::newRow("an open refused")
            << PortFailure(PortFailure::HeldOpen{}) << false << "Impossibile aprire %1: %2";
        QTest::newRow("the line lost")
            << PortFailure(PortFailure::LineLost{}) << false << "Collegamento perso su %1: %2";
        QTest::newRow("a warning, the port still open")
            << PortFailure(PortFailure::HeldOpen{}) << true << "Attenzione su %1: %2";
    }
    void framesTheFailure()
    {
        QFETCH(PortFailure, failure);
        QFETCH(bool, portOpen);
        QFETCH(QString, frame);
        failure.device = "/dev/ttyUSB0";
        QCOMPARE(reasonText(failure, portOpen), frame.arg("/dev/ttyUSB0", failureText(failure)));
    }
};

QTEST_APPLESS_MAIN(TestReasonText)
#include "tst_reasontext.moc"
