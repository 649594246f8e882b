/*
 * Runs PortControl against an MSComm whose two ports lead to pseudo-terminals, and checks in which
 * order the port and its lamp change. Each test builds its own Station, which publishes the
 * pseudo-terminals' names in the environment and gives the control a lamp that records its writes.
 * Tests of a later step call setUp() and clear that record first, so that they compare only what
 * the step itself wrote.
 */
#include "MSComm.h"
#include "PortControl.h"
#include "PtyPair.h"

#include <QTest>

namespace {

// The port lamp, noting with each write whether the port was still open.
struct PortLamp : LampPanel {
    // Set by Station's constructor and dereferenced on each write, so the control must not touch
    // the lamp while it is being constructed.
    const MSComm* comm = nullptr;
    QStringList writes;
    void setLampLit(Lamp lamp, bool lit) override
    {
        QCOMPARE(lamp, Lamp::Shape1);
        writes << QString("%1 (port %2)")
                      .arg(lit ? "on" : "off", comm->portOpen() ? "open" : "closed");
    }
};

// Members are destroyed in reverse order: the control goes before the port and lamp it was given,
// and the port before the pseudo-terminals.
struct Station {
    PtyPair com1, com2;
    MSComm comm;
    PortLamp lamp;
    PortControl control{comm, lamp};

    Station()
    {
        // The environment outlives a Station, so each one overwrites the values left by the test
        // before.
        qputenv("SORVANE_COM1", com1.device().toLocal8Bit());
        qputenv("SORVANE_COM2", com2.device().toLocal8Bit());
        lamp.comm = &comm;
    }
};

} // namespace

class TestPortControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setUpPreparesCom1Closed()
    {
        Station s;
        // Any value but 0 will do: the 0 expected below must then come from setUp(), not from the
        // initial state.
        s.comm.setInputLen(5);
        s.control.setUp();
        QCOMPARE(s.comm.inputLen(), 0);
        QCOMPARE(s.comm.commPort(), 1);
        QCOMPARE(s.comm.settings(), "300,N,8,1");
        QVERIFY(!s.comm.portOpen());
        QCOMPARE(s.lamp.writes, QStringList{"off (port closed)"});
        QVERIFY(s.com1.send("x"));
        QCOMPARE(s.comm.inBufferCount(), 0); // nothing is read before a click
    }

    void stopWhileClosedChangesNothing()
    {
        Station s;
        s.control.setUp();
        s.lamp.writes.clear();
        s.control.stop();
        QVERIFY(s.lamp.writes.isEmpty());
        QVERIFY(!s.comm.portOpen());
    }

    void stopPutsLampOutBeforeClosing()
    {
        Station s;
        s.control.setUp();
        s.comm.setPortOpen(true);
        QVERIFY(s.comm.portOpen());
        s.lamp.writes.clear();
        s.control.stop();
        // Closing first would be recorded as "off (port closed)".
        QCOMPARE(s.lamp.writes, QStringList{"off (port open)"});
        QVERIFY(!s.comm.portOpen());
    }

    void choosingPortClosesAndNextOpenUsesIt()
    {
        Station s;
        s.control.setUp();
        s.comm.setPortOpen(true);
        s.lamp.writes.clear();

        s.control.choosePort(2);
        QVERIFY(!s.comm.portOpen());
        QCOMPARE(s.comm.commPort(), 2);
        QCOMPARE(s.comm.settings(), "300,N,8,1");
        // The reverse of stop(): the port is already closed when the lamp goes out.
        QCOMPARE(s.lamp.writes, QStringList{"off (port closed)"});

        s.comm.setPortOpen(true);
        QVERIFY(s.comm.portOpen());
        QVERIFY(s.com2.send("on COM 2"));
        // Bytes arrive some time after send(), so the count is polled until all 8 characters of
        // "on COM 2" are there.
        QTRY_COMPARE(s.comm.inBufferCount(), 8);
        QCOMPARE(s.comm.input(), "on COM 2");
        const termios tio = s.com2.deviceSettings();
        QCOMPARE(cfgetispeed(&tio), speed_t(B300));
    }

    void choosingPortWhileClosedRewritesIt()
    {
        Station s;
        s.control.setUp();
        s.lamp.writes.clear();
        // Port 1 is already chosen, yet the lamp is written again: the same number is no shortcut.
        s.control.choosePort(1);
        QCOMPARE(s.comm.commPort(), 1);
        QCOMPARE(s.comm.inputLen(), 0);
        QCOMPARE(s.lamp.writes, QStringList{"off (port closed)"});
        QVERIFY(!s.comm.portOpen());
    }
};

QTEST_GUILESS_MAIN(TestPortControl)
#include "tst_portcontrol.moc"
