#include "FormAccess.h"
#include "PacedLine.h"
#include "PtyPair.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

namespace {
const QByteArray SYN("\x16");
}

// The whole program on a pseudo-terminal line, used the user's way: clicks on
// the real buttons of the real window.
class TestForm1OnLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_com1 = std::make_unique<PtyPair>();
        m_com2 = std::make_unique<PtyPair>();
        qputenv("SORVANE_COM1", m_com1->device().toLocal8Bit());
        qputenv("SORVANE_COM2", m_com2->device().toLocal8Bit());
        m_form = std::make_unique<Form1>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup()
    {
        m_form.reset();
        m_com1.reset();
        m_com2.reset();
    }

    void telegramsLightTheirLamp_data()
    {
        QTest::addColumn<char>("command");
        QTest::addColumn<QString>("lamp");
        QTest::newRow("F: device 1 on") << 'F' << "Shape5";
        QTest::newRow("P: device 1 off") << 'P' << "Shape4";
        QTest::newRow("Z: device 2 on") << 'Z' << "Shape7";
        QTest::newRow("d: device 2 off") << 'd' << "Shape6";
    }
    void telegramsLightTheirLamp()
    {
        QFETCH(char, command);
        QFETCH(QString, lamp);
        FormAccess ui{*m_form};
        ui.click(ui.button("Command2"));
        QVERIFY(ui.lamp("Shape1")->isLit());

        PacedLine line(*m_com1);
        line.send((SYN + command).repeated(6));
        QTRY_VERIFY_WITH_TIMEOUT(ui.lamp(qPrintable(lamp))->isLit(), 3000);
        for (const char* other : {"Shape4", "Shape5", "Shape6", "Shape7"})
            QCOMPARE(ui.lamp(other)->isLit(), lamp == other);
        QVERIFY(ui.text9()->text().startsWith(QString::fromLatin1(SYN + command)) ||
                ui.text9()->text().startsWith(QChar(command)));
    }

    void steadyStreamHoldsLampThenIdleEndsIt()
    {
        FormAccess ui{*m_form};
        Shape* on1 = ui.lamp("Shape5");
        ui.click(ui.button("Command2"));
        PacedLine line(*m_com1);
        line.stream(SYN + "F");
        QTRY_VERIFY_WITH_TIMEOUT(on1->isLit(), 3000);

        // Three seconds of telegrams: not one dark tick.
        QSignalSpy changes(on1, &Shape::fillStyleChanged);
        const qint64 until = line.sent() + 90;
        QTRY_VERIFY_WITH_TIMEOUT(line.sent() >= until, 10000);
        QCOMPARE(changes.count(), 0);

        // The stream stops: the lamps go out about half a second later.
        line.stop();
        QElapsedTimer sinceStop;
        sinceStop.start();
        QTRY_VERIFY_WITH_TIMEOUT(!on1->isLit(), 2000);
        qInfo("lamp out %lld ms after the stream stopped", sinceStop.elapsed());
        QVERIFY(sinceStop.elapsed() >= 300); // the ten ticks, not an early put-out
    }

    void stopKeepsTheStreamOut()
    {
        FormAccess ui{*m_form};
        ui.click(ui.button("Command2"));
        PacedLine line(*m_com1);
        line.stream("ab");
        QTRY_VERIFY(ui.text9()->text().size() >= 4);

        ui.click(ui.button("Command1"));
        QVERIFY(!ui.lamp("Shape1")->isLit());
        QVERIFY(!ui.get<MSComm>("MSComm1")->portOpen());
        const QString stopped = ui.text9()->text();
        const qint64 sentAtStop = line.sent();
        QTRY_VERIFY(line.sent() >= sentAtStop + 10);
        QCOMPARE(ui.text9()->text(), stopped);
    }

    void com2ClosesAndNextClickOpensIt()
    {
        FormAccess ui{*m_form};
        ui.click(ui.button("Command2"));
        QVERIFY(ui.lamp("Shape1")->isLit());

        ui.click(ui.option("Option2"));
        QVERIFY(ui.option("Option2")->isChecked());
        QVERIFY(!ui.option("Option1")->isChecked());
        QVERIFY(!ui.lamp("Shape1")->isLit());
        auto* comm = ui.get<MSComm>("MSComm1");
        QVERIFY(!comm->portOpen());
        QCOMPARE(comm->commPort(), 2);

        ui.click(ui.button("Command2"));
        QVERIFY(comm->portOpen());
        QVERIFY(ui.lamp("Shape1")->isLit());
        QVERIFY(m_com2->send("via COM 2"));
        QTRY_COMPARE(ui.text9()->text(), "via COM 2");
    }

    void unplugPutsPortLampOut()
    {
        FormAccess ui{*m_form};
        ui.click(ui.button("Command2"));
        QVERIFY(ui.lamp("Shape1")->isLit());
        m_com1->closeFarEnd();
        QTRY_VERIFY_WITH_TIMEOUT(!ui.lamp("Shape1")->isLit(), 1000);
        QVERIFY(!ui.lamp("Shape1")->toolTip().isEmpty());

        // Still answering: the user can pick the other port and receive there.
        ui.click(ui.option("Option2"));
        ui.click(ui.button("Command2"));
        QVERIFY(ui.lamp("Shape1")->isLit());
        QVERIFY(ui.lamp("Shape1")->toolTip().isEmpty());
        QVERIFY(m_com2->send("x"));
        QTRY_COMPARE(ui.text9()->text(), "x");
    }

    void failedOpenSaysWhy()
    {
        qputenv("SORVANE_COM1", "/nonexistent/ttyUSB7");
        FormAccess ui{*m_form};
        ui.click(ui.button("Command2"));
        QVERIFY(!ui.lamp("Shape1")->isLit());
        QVERIFY(ui.lamp("Shape1")->toolTip().contains("/nonexistent/ttyUSB7"));
    }

private:
    std::unique_ptr<PtyPair> m_com1, m_com2;
    std::unique_ptr<Form1> m_form;
};

QTEST_MAIN(TestForm1OnLine)
#include "tst_form1_line.moc"
