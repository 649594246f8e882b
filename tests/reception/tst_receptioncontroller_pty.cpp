#include "FakeReception.h"
#include "PtyPair.h"
#include "ReceptionController.h"
#include "SerialComponent.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace {

// Reception on the real serial component, set up as at start with COM 1 and
// COM 2 on the device ends of two ptys; the test plays the sender on their
// far ends. The controller hears the component's news itself.
struct ReceptionOnLine {
    PtyPair com1, com2;
    QStringList log;
    FakeView view{log};
    SerialComponent comm;
    ReceptionController controller{comm, view};

    ReceptionOnLine()
    {
        comm.setPortConfiguration(
            {.com1 = PortChoice{com1.device()}, .com2 = PortChoice{com2.device()}});
        controller.setUp();
    }
};

} // namespace

class TestReceptionOnLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setUpReadsNothingBeforeTheClick()
    {
        ReceptionOnLine line;
        QCOMPARE(line.comm.commPort(), 1);
        QCOMPARE(line.comm.settings(), "300,N,8,1");
        QCOMPARE(line.comm.inputLen(), 0);
        QVERIFY(!line.comm.portOpen());
        // What the line carries before the click is never read, not even by it.
        QVERIFY(line.com1.send("x"));
        QCOMPARE(line.comm.inBufferCount(), 0);
        line.controller.start();
        QTRY_VERIFY(line.comm.portOpen());
        QVERIFY(line.com1.send("y"));
        QTRY_COMPARE(line.view.shown, "y");
    }

    void decodesTelegramsFromTheLine()
    {
        ReceptionOnLine line;
        line.controller.start();
        QTRY_VERIFY(line.view.isLit(Lamp::PortOpen));
        QVERIFY(line.comm.portOpen());

        QString expected;
        for (int n = 1; n <= 10; ++n) {
            const QByteArray chunk = n == 10 ? "\x16Z" : "x";
            QVERIFY(line.com1.send(chunk));
            expected.prepend(QString::fromLatin1(chunk));
            QTRY_COMPARE(line.view.shown, expected);
        }
        QVERIFY(line.view.isLit(Lamp::Device2On));
    }

    // Every byte value, NUL and those above 127 included, reaches the text as
    // the one character of the same code, in its place.
    void everyByteValueSurvives()
    {
        ReceptionOnLine line;
        line.controller.start();
        QTRY_VERIFY(line.comm.portOpen());

        QString expected;
        for (int code = 0; code < 256; ++code) {
            QVERIFY(line.com1.send(QByteArray(1, char(code))));
            expected = (QChar(code) + expected).first(qMin(expected.size() + 1, 192));
            // Each byte is read before the next goes: one chunk each.
            QDeadlineTimer patience(3000);
            while (line.view.shown != expected && !patience.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            QCOMPARE(line.view.shown, expected);
        }
    }

    // Choosing COM 2 while receiving on COM 1 closes the port; the next click
    // opens COM 2 with the same settings.
    void com2ClosesAndTheNextClickOpensIt()
    {
        ReceptionOnLine line;
        line.controller.start();
        QTRY_VERIFY(line.comm.portOpen());
        line.controller.choosePort(2);
        QVERIFY(!line.comm.portOpen());
        QVERIFY(!line.view.isLit(Lamp::PortOpen));

        line.controller.start();
        QTRY_VERIFY(line.comm.portOpen());
        QVERIFY(line.com2.send("on COM 2"));
        QTRY_COMPARE(line.view.shown, "on COM 2");
        const termios tio = line.com2.deviceSettings();
        QCOMPARE(cfgetispeed(&tio), speed_t(B300));
    }

    // The serial component's news reach the view through the controller
    // alone: the port open, then the line lost with its device.
    void portNewsReachTheView()
    {
        ReceptionOnLine line;
        line.controller.start();
        QTRY_VERIFY(line.view.isLit(Lamp::PortOpen));
        QCOMPARE(line.log, (QStringList{"port: closed", "port: open"}));
        line.log.clear();
        line.com1.closeFarEnd();
        QTRY_COMPARE(line.log, QStringList{"port: closed, why: " + line.com1.device()});
        QVERIFY(std::get<PortFailure>(*line.view.reason).is<PortFailure::LineLost>());
        QVERIFY(!line.comm.portOpen());
    }
};

QTEST_GUILESS_MAIN(TestReceptionOnLine)
#include "tst_receptioncontroller_pty.moc"
