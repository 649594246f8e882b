/*
 * Checks the words made from a change of the panel: deviceNews compares the lamps before and
 * after, portNews a port's state before and after together with a reason. Both tests are tables:
 * the slot ending in _data fills the rows, and Qt Test runs the slot of the same name once for
 * each row. An empty expected text means that the change is not worth telling.
 */
#include "PanelNews.h"

#include <QTest>

// addColumn and QFETCH keep their values by meta-type, so the type is declared to Qt before its
// first use as a column.
Q_DECLARE_METATYPE(DeviceLamps)

// What a screen reader is told of a change of the panel, in words.
class TestPanelNews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deviceLamps_data()
    {
        // The lamps in the window's order: device 1 switched off, switched
        // on, device 2 switched off, switched on.
        QTest::addColumn<DeviceLamps>("before");
        QTest::addColumn<DeviceLamps>("after");
        QTest::addColumn<QString>("said");
        const DeviceLamps none{}, d1Off{true, false, false, false}, d1On{false, true, false, false},
            d2Off{false, false, true, false}, d2On{false, false, false, true};
        QTest::newRow("F after nothing") << none << d1On << "Dispositivo 1 acceso";
        QTest::newRow("P after F") << d1On << d1Off << "Dispositivo 1 spento";
        // Two lamps change at once here: device 1's goes out and device 2's lights. The newly lit
        // one is told.
        QTest::newRow("Z after P") << d1Off << d2On << "Dispositivo 2 acceso";
        QTest::newRow("d after Z") << d2On << d2Off << "Dispositivo 2 spento";
        QTest::newRow("all out after d") << d2Off << none << "Nessun comando";
        QTest::newRow("F repeated") << d1On << d1On << "";
        QTest::newRow("still out") << none << none << "";
        // A user's own edit of the box may leave two lit: the new one is told.
        QTest::newRow("one more lit")
            << d1On << DeviceLamps{false, true, false, true} << "Dispositivo 2 acceso";
        // Device 2's lamp goes out while device 1's stays lit: nothing is newly lit and the panel
        // is not dark, so neither a device nor "Nessun comando" is told.
        QTest::newRow("one of two out") << DeviceLamps{false, true, false, true} << d1On << "";
    }
    void deviceLamps()
    {
        QFETCH(DeviceLamps, before);
        QFETCH(DeviceLamps, after);
        QFETCH(QString, said);
        QCOMPARE(deviceNews(before, after), said);
    }

    void port_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("wasOpen");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("said");
        const QString missing = "il dispositivo non esiste. Porte seriali di questo computer: "
                                "/dev/ttyS0. Un'altra si sceglie con --com1.";
        const QString denied = "permesso negato: l'utente anna non può leggere il dispositivo.";
        QTest::newRow("opens") << 1 << false << true << ""
                               << "COM 1 aperta";
        QTest::newRow("closes") << 1 << true << false << ""
                                << "COM 1 chiusa";
        QTest::newRow("COM 2 opens") << 2 << false << true << ""
                                     << "COM 2 aperta";
        // The port is closed before and after, yet the failed attempt is told because there is a
        // reason. Of that reason only the first sentence is said; the list of ports and the advice
        // on --com1 are left out.
        QTest::newRow("refused") << 2 << false << false << missing
                                 << "COM 2 non aperta, il dispositivo non esiste";
        // The colon is said as a comma and the final full stop is dropped.
        QTest::newRow("refused, colon") << 1 << false << false << denied
                                        << "COM 1 non aperta, permesso negato, l'utente anna "
                                           "non può leggere il dispositivo";
        QTest::newRow("lost") << 1 << true << false << "il cavo è stato staccato."
                              << "COM 1 chiusa, il cavo è stato staccato";
        // With the port open throughout, its name comes without "aperta" or "chiusa", followed by
        // the reason alone.
        QTest::newRow("warned, open") << 1 << true << true << "un altro programma legge la linea."
                                      << "COM 1, un altro "
                                         "programma legge la "
                                         "linea";
        QTest::newRow("stays open") << 1 << true << true << ""
                                    << "";
        // The same states as in the refused rows: the empty reason alone makes the difference
        // between silence and news.
        QTest::newRow("stays closed") << 1 << false << false << ""
                                      << "";
    }
    void port()
    {
        QFETCH(int, port);
        QFETCH(bool, wasOpen);
        QFETCH(bool, open);
        QFETCH(QString, why);
        QFETCH(QString, said);
        QCOMPARE(portNews({.port = port, .wasOpen = wasOpen, .open = open, .why = why}), said);
    }
};

// Only plain values are compared, so the test runs without a display.
QTEST_GUILESS_MAIN(TestPanelNews)
#include "tst_panelnews.moc"
