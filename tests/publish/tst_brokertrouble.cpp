#include "FormAccess.h"
#include "SuitePorts.h"

#include <QTest>

// The port lamp's tool tip also says why the broker is not reached, below the
// port's own reason, until it is reached again.
class TestBrokerTrouble : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saidInThePortLampsToolTip()
    {
        MainWindow form(suitePorts());
        const FormAccess ui{form};
        LampWidget* lamp = ui.lampCalled(FormAccess::kPortLamp);
        const QString trouble =
            "Broker MQTT mqtt://127.0.0.1:1883 non raggiungibile: il collegamento si è interrotto.";
        form.showBrokerTrouble(trouble);
        QCOMPARE(lamp->toolTip(), trouble);
        form.showRecordFailure("Impossibile scrivere il registro r.csv: il disco è pieno.");
        QCOMPARE(lamp->toolTip(),
                 "Impossibile scrivere il registro r.csv: il disco è pieno.\n" + trouble);
        form.showBrokerTrouble({});
        QCOMPARE(lamp->toolTip(), "Impossibile scrivere il registro r.csv: il disco è pieno.");
    }
};

QTEST_MAIN(TestBrokerTrouble)
#include "tst_brokertrouble.moc"
