#include "FormOnLine.h"
#include "PacedLine.h"
#include "PtyPair.h"
#include "StderrCapture.h"
#include "Telegram.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

namespace {

const QByteArray SYN(1, kSyncCharacter);

// What each command lights on the window: the command table as a user sees it.
struct CommandLamp {
    char command;
    const char* lamp;
    const char* meaning;
};
constexpr CommandLamp kCommandLamps[] = {
    {'F', FormAccess::kDevice1On, "device 1 on"},
    {'P', FormAccess::kDevice1Off, "device 1 off"},
    {'Z', FormAccess::kDevice2On, "device 2 on"},
    {'d', FormAccess::kDevice2Off, "device 2 off"},
};

QString lampOf(char command)
{
    for (const CommandLamp& row : kCommandLamps)
        if (row.command == command)
            return QString::fromUtf8(row.lamp);
    return {};
}

} // namespace

// The whole program on a pseudo-terminal line, used the user's way: clicks on
// the real buttons of the real window.
class TestForm1OnLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_line.start()); }
    void cleanup() { m_line.stop(); }

    void telegramsLightTheirLamp_data()
    {
        QTest::addColumn<char>("command");
        QTest::addColumn<QString>("lamp");
        for (const CommandLamp& row : kCommandLamps)
            QTest::addRow("%c: %s", row.command, row.meaning)
                << row.command << QString::fromUtf8(row.lamp);
    }
    void telegramsLightTheirLamp()
    {
        QFETCH(char, command);
        QFETCH(QString, lamp);
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());

        // Ten chunks of one character: the tenth brings the decoding.
        receiveOneByOne(ui, (SYN + command).repeated(5));
        QTRY_COMPARE(ui.receivedBox()->text(), QString::fromLatin1((command + SYN).repeated(5)));
        QCOMPARE(ui.litDeviceLamps(), QStringList{lamp});
    }

    // Decodings come with the 10th chunk of a run and every 9th after it; a
    // second click of "Ricevi i dati" starts the count of a new run. Every
    // character is a command, so that a decoding at any other chunk would
    // show: those at the decoding chunks light their own lamp, all others
    // are "d", whose lamp no decoding here should light.
    void decodesWithChunk10AndEvery9th_data()
    {
        QTest::addColumn<QList<int>>("clicks");    // before which chunk Command2 is clicked
        QTest::addColumn<QList<int>>("decodings"); // the chunks that decode
        QTest::addColumn<int>("chunks");
        QTest::newRow("one run: 10, 19, 28") << QList<int>{1} << QList<int>{10, 19, 28} << 30;
        QTest::newRow("second click after 5 chunks: 15, 24")
            << QList<int>{1, 6} << QList<int>{15, 24} << 30;
        QTest::newRow("second click after 12 chunks: 10, then 22")
            << QList<int>{1, 13} << QList<int>{10, 22} << 30;
    }
    void decodesWithChunk10AndEvery9th()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, decodings);
        QFETCH(int, chunks);
        constexpr char kCommands[] = {'F', 'P', 'Z'};
        FormAccess ui{*m_line.form};
        QString expectedLamp;
        for (int chunk = 1; chunk <= chunks; ++chunk) {
            if (clicks.contains(chunk))
                ui.receive();
            const qsizetype decoding = decodings.indexOf(chunk);
            const char character = decoding >= 0 ? kCommands[decoding % 3] : 'd';
            if (decoding >= 0)
                expectedLamp = lampOf(character);
            receiveOneByOne(ui, QByteArray(1, character));
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(ui.litDeviceLamps() ==
                         (expectedLamp.isEmpty() ? QStringList{} : QStringList{expectedLamp}),
                     qPrintable(QString("after chunk %1: %2 lit")
                                    .arg(chunk)
                                    .arg(ui.litDeviceLamps().join(' '))));
        }
    }

    // The lamps are timed by the tick: a decoding's pattern stays ten ticks
    // of 55 ms, and the idle check after the tenth puts it out.
    void decodingHoldsTenTicks()
    {
        FormAccess ui{*m_line.form};
        auto* timer1 = ui.get<QTimer>("Timer1");
        QCOMPARE(timer1->interval(), 55);
        QCOMPARE(timer1->timerType(), Qt::PreciseTimer);
        LampWidget* on1 = ui.lampCalled(FormAccess::kDevice1On);
        int ticks = 0;
        // Connected after the window's own handler: at the tick that puts
        // the lamp out, this count still stands at the tick before.
        connect(timer1, &QTimer::timeout, this, [&ticks] { ++ticks; });
        std::optional<int> litAt, outAt;
        connect(on1, &LampWidget::fillStyleChanged, this,
                [&] { (on1->isLit() ? litAt : outAt) = ticks; });
        ui.receive();
        receiveOneByOne(ui, (SYN + "F").repeated(5));
        QVERIFY(on1->isLit());
        QTRY_VERIFY_WITH_TIMEOUT(outAt.has_value(), 3000);
        QVERIFY(litAt.has_value());
        QCOMPARE(*outAt - *litAt + 1, 10);
    }

    // Receiving, the timer sleeps while every device lamp is out: its ticks
    // could change nothing. A lit lamp wakes it, and it sleeps again once
    // the lamp has gone out.
    void timerSleepsWhileTheLampsAreOut()
    {
        FormAccess ui{*m_line.form};
        auto* timer1 = ui.get<QTimer>("Timer1");
        QVERIFY(timer1->isActive());
        ui.receive();
        QVERIFY(!timer1->isActive());
        LampWidget* on1 = ui.lampCalled(FormAccess::kDevice1On);
        receiveOneByOne(ui, (SYN + "F").repeated(5));
        QVERIFY(on1->isLit());
        QVERIFY(timer1->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!on1->isLit(), 3000);
        QVERIFY(!timer1->isActive());
        QCOMPARE(timer1->interval(), 55);
    }

    void steadyStreamHoldsLampThenIdleEndsIt()
    {
        FormAccess ui{*m_line.form};
        LampWidget* on1 = ui.lampCalled(FormAccess::kDevice1On);
        ui.receive();
        PacedLine line(*m_line.com1);
        line.stream(SYN + "F");
        QTRY_VERIFY_WITH_TIMEOUT(on1->isLit(), 3000);

        // Three seconds of telegrams: not one dark tick.
        QSignalSpy changes(on1, &LampWidget::fillStyleChanged);
        const qint64 until = line.sent() + 90;
        QTRY_VERIFY_WITH_TIMEOUT(line.sent() >= until, 10000);
        QCOMPARE(changes.count(), 0);

        // The stream stops: the lamps go out at the tenth tick after the last
        // decoding, which came at most one telegram group before the stop.
        int ticks = 0;
        std::optional<int> outAt;
        connect(ui.get<QTimer>("Timer1"), &QTimer::timeout, this, [&ticks] { ++ticks; });
        connect(on1, &LampWidget::fillStyleChanged, this, [&] { outAt = ticks; });
        line.stop();
        QVERIFY(on1->isLit());
        QTRY_VERIFY_WITH_TIMEOUT(outAt.has_value(), 3000);
        QVERIFY(!on1->isLit());
        // Counted after the window's own handler: the tick that puts the
        // lamp out is not in the count yet.
        qInfo("lamp out at the %dth tick after the stream stopped", *outAt + 1);
        QVERIFY2(*outAt + 1 >= 4 && *outAt + 1 <= 10, qPrintable(QString::number(*outAt + 1)));
    }

    // A stop while receiving puts the port lamp out and closes the port; the
    // received text and the device lamps stay as they were.
    void stopKeepsTheStreamOut()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        PacedLine line(*m_line.com1);
        line.stream(SYN + "F");
        QTRY_VERIFY_WITH_TIMEOUT(ui.lampCalled(FormAccess::kDevice1On)->isLit(), 3000);

        ui.press("Blocca  la ricezione");
        QVERIFY(!ui.lampCalled(FormAccess::kPortLamp)->isLit());
        QVERIFY(!ui.get<SerialComponent>("MSComm1")->portOpen());
        QCOMPARE(ui.litDeviceLamps(), QStringList{FormAccess::kDevice1On});
        // What arrived before the stop shows at once when the user clicks the box.
        QTest::mouseClick(ui.receivedBox(), Qt::LeftButton);
        const QString stopped = ui.receivedBox()->text();
        QVERIFY(stopped.size() >= 10);
        const qint64 sentAtStop = line.sent();
        QTRY_VERIFY(line.sent() >= sentAtStop + 10);
        QCOMPARE(ui.receivedBox()->text(), stopped);
        QVERIFY(!ui.lampCalled(FormAccess::kPortLamp)->isLit());
    }

    // What the user types in the box stays there, behind what arrives later,
    // and takes part in the decoding: here the command typed behind the SYN.
    void typedTextTakesPart()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        receiveOneByOne(ui, SYN);
        QTest::keyClick(ui.receivedBox(), Qt::Key_End);
        QTest::keyClicks(ui.receivedBox(), "Z");
        QCOMPARE(ui.receivedBox()->text(), SYN + "Z");
        receiveOneByOne(ui, "abcdefghi");
        QTRY_COMPARE(ui.receivedBox()->text(), "ihgfedcba" + SYN + "Z");
        QCOMPARE(ui.litDeviceLamps(), QStringList{FormAccess::kDevice2On});
    }

    void com2ClosesAndNextClickOpensIt()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());

        ui.press("COM 2");
        QVERIFY(ui.captioned("COM 2")->isChecked());
        QVERIFY(!ui.captioned("COM 1")->isChecked());
        QVERIFY(!ui.lampCalled(FormAccess::kPortLamp)->isLit());
        auto* comm = ui.get<SerialComponent>("MSComm1");
        QVERIFY(!comm->portOpen());
        QCOMPARE(comm->commPort(), 2);

        ui.receive();
        QVERIFY(comm->portOpen());
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());
        QVERIFY(m_line.com2->send("via COM 2"));
        QTRY_COMPARE(ui.receivedBox()->text(), "via COM 2");
    }

    void unplugPutsPortLampOut()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());
        // With the adapter gone, COM 1 stands for another device; the reason
        // still names the one that was lost.
        const QString lost = m_line.com1->device();
        ui.pointPortAt(1, "/nonexistent/ttyUSB0");
        m_line.com1->closeFarEnd();
        QTRY_VERIFY_WITH_TIMEOUT(!ui.lampCalled(FormAccess::kPortLamp)->isLit(), 1000);
        QCOMPARE(ui.lampCalled(FormAccess::kPortLamp)->toolTip(),
                 "Collegamento perso su " + lost + ": dispositivo scollegato o linea guasta.");

        // Still answering: the user can pick the other port and receive there.
        ui.press("COM 2");
        ui.receive();
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->toolTip().isEmpty());
        QVERIFY(m_line.com2->send("x"));
        QTRY_COMPARE(ui.receivedBox()->text(), "x");
    }

    // Another program on the line while receiving, as the serial component
    // tells it: the port lamp stays lit, its tool tip and the terminal say
    // who; a stop ends the warning.
    void warningKeepsThePortLampLit()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        LampWidget* portLamp = ui.lampCalled(FormAccess::kPortLamp);
        QTRY_VERIFY(portLamp->isLit());
        const PortWarning warning{m_line.device1(), {"minicom", 4242}};
        const StderrCapture stderrOutput;
        Q_EMIT ui.comm1()->warned(warning);
        const QString why = "Attenzione su " + m_line.device1() +
                            ": anche minicom (PID 4242) ha aperto la linea: i due programmi si "
                            "dividono i caratteri in arrivo e alcuni telegrammi andranno persi. "
                            "La ricezione continua; va chiuso l'altro programma.";
        QVERIFY(portLamp->isLit());
        QCOMPARE(portLamp->toolTip(), why);
        QCOMPARE(stderrOutput.text(), "sorvane: " + why + "\n");

        ui.press("Blocca  la ricezione");
        QVERIFY(!portLamp->isLit());
        QCOMPARE(portLamp->toolTip(), QString());
    }

    // A refused open is told in the port lamp's tool tip, which a screen
    // reader reads with the lamp's state, and in one line on the terminal;
    // every refused click tells it again.
    void failedOpenSaysWhy()
    {
        FormAccess ui{*m_line.form};
        ui.pointPortAt(1, "/nonexistent/ttyUSB7");
        LampWidget* portLamp = ui.lampCalled(FormAccess::kPortLamp);
        const StderrCapture stderrOutput;
        ui.receive();
        QVERIFY(!portLamp->isLit());
        const QString why = portLamp->toolTip();
        // What follows names this machine's own ports.
        QVERIFY2(
            why.startsWith("Impossibile aprire /nonexistent/ttyUSB7: il dispositivo non esiste"),
            qPrintable(why));
        QCOMPARE(QAccessible::queryAccessibleInterface(portLamp)->text(QAccessible::Description),
                 "chiusa. " + why);
        ui.receive();
        QCOMPARE(stderrOutput.text(), ("sorvane: " + why + "\n").repeated(2));
    }

    // "Esci" while telegrams arrive, one chunk already waiting: not a lamp
    // and not the text changes afterwards, however long the line goes on.
    void esciWhileReceivingChangesNothing()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        PacedLine line(*m_line.com1);
        line.stream(SYN + "Z");
        QTRY_VERIFY_WITH_TIMEOUT(ui.lampCalled(FormAccess::kDevice2On)->isLit(), 3000);

        QList<QSignalSpy*> changes;
        for (LampWidget* lamp : m_line.form->findChildren<LampWidget*>())
            changes << new QSignalSpy(lamp, &LampWidget::fillStyleChanged);
        changes << new QSignalSpy(ui.receivedBox(), &QLineEdit::textChanged);
        const auto deleteSpies = qScopeGuard([&] { qDeleteAll(changes); });
        QVERIFY(m_line.com1->send(SYN + "F")); // waiting as "Esci" is pressed
        ui.press("Esci");
        QVERIFY(!m_line.form->isVisible());

        // Ten more characters and two idle timeouts' worth of ticks go by.
        const qint64 sentAtEsci = line.sent();
        QTRY_VERIFY_WITH_TIMEOUT(line.sent() >= sentAtEsci + 40, 10000);
        for (QSignalSpy* spy : changes)
            QCOMPARE(spy->count(), 0);
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());
        QVERIFY(ui.lampCalled(FormAccess::kDevice2On)->isLit());
    }

private:
    // Sends these characters one at a time, each once the window has read
    // the one before: every character is a chunk of its own. The box shows
    // them a moment later, as it shows what arrives.
    void receiveOneByOne(const FormAccess& ui, const QByteArray& characters)
    {
        QSignalSpy read(ui.get<SerialComponent>("MSComm1"), &SerialComponent::dataArrived);
        for (const char character : characters) {
            const qsizetype before = read.count();
            QVERIFY(m_line.com1->send(QByteArray(1, character)));
            QTRY_VERIFY_WITH_TIMEOUT(read.count() > before, 3000);
        }
    }

    FormOnLine m_line;
};

QTEST_MAIN(TestForm1OnLine)
#include "tst_form1_line.moc"
