#include "CpuTime.h"
#include "MSComm.h"
#include "PtyPair.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray allByteValues()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

// COM 1 on the device end of a fresh pty pair, at the line's settings.
struct Line {
    PtyPair pty;
    MSComm comm;

    Line()
    {
        qputenv("SORVANE_COM1", pty.device().toLocal8Bit());
        comm.setSettings("300,N,8,1");
    }
    bool open()
    {
        comm.setPortOpen(true);
        return comm.portOpen();
    }
};

} // namespace

class TestMSComm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensRaw300Baud8N1()
    {
        Line line;
        QVERIFY(line.pty.isValid());
        QVERIFY2(line.open(), qPrintable(line.comm.openError()));
        QVERIFY(line.comm.openError().isEmpty());

        const termios tio = line.pty.deviceSettings();
        QCOMPARE(cfgetispeed(&tio), speed_t(B300));
        QCOMPARE(cfgetospeed(&tio), speed_t(B300));
        QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
        QCOMPARE(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
        QCOMPARE(tio.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF), tcflag_t(0));
        QCOMPARE(tio.c_oflag & OPOST, tcflag_t(0));
    }

    void passesEveryByteUnchanged()
    {
        Line line;
        QVERIFY(line.open());
        const QByteArray sent = allByteValues() + allByteValues();
        QVERIFY(line.pty.send(sent));

        QString received;
        QTRY_VERIFY_WITH_TIMEOUT((received += line.comm.input()).size() >= sent.size(), 5000);
        QCOMPARE(received.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i)
            QCOMPARE(received.at(i).unicode(), char16_t(quint8(sent.at(i))));
        QCOMPARE(line.pty.receive(200), QByteArray()); // nothing sent, nothing echoed
    }

    void readsChunksAsTheyWait()
    {
        Line line;
        QVERIFY(line.open());
        QVERIFY(line.pty.send("abc"));
        QTRY_COMPARE(line.comm.inBufferCount(), 3);
        QCOMPARE(line.comm.input(), "abc");
        QCOMPARE(line.comm.inBufferCount(), 0);
        QCOMPARE(line.comm.input(), QString());

        QVERIFY(line.pty.send(QByteArray("d\0e", 3)));
        QTRY_COMPARE(line.comm.inBufferCount(), 3);
        QCOMPARE(line.comm.input(), QString::fromLatin1("d\0e", 3));

        line.comm.setInputLen(2);
        QVERIFY(line.pty.send("fgh"));
        QTRY_COMPARE(line.comm.inBufferCount(), 3);
        QCOMPARE(line.comm.input(), "fg");
        QCOMPARE(line.comm.inBufferCount(), 1);
        QCOMPARE(line.comm.input(), "h");
    }

    void startsEmptyAfterOpen()
    {
        Line line;
        QVERIFY(line.pty.send("sent while closed"));
        QVERIFY(line.open());
        QVERIFY(line.pty.send("x"));
        QTRY_COMPARE(line.comm.inBufferCount(), 1);
        QCOMPARE(line.comm.input(), "x");
    }

    void signalsArrivals()
    {
        Line line;
        QSignalSpy arrived(&line.comm, &MSComm::dataArrived);
        QVERIFY(line.open());
        QVERIFY(line.pty.send("x"));
        QVERIFY(arrived.wait(2000));
    }

    void closedPortAnswersNothing()
    {
        Line line;
        QVERIFY(line.open());
        QVERIFY(line.pty.send("abc"));
        QTRY_COMPARE(line.comm.inBufferCount(), 3);
        line.comm.setPortOpen(false);
        QVERIFY(!line.comm.portOpen());
        QCOMPARE(line.comm.inBufferCount(), 0);
        QCOMPARE(line.comm.input(), QString());
    }

    void missingDeviceStaysClosed()
    {
        qputenv("SORVANE_COM2", "/nonexistent/ttyUSB9");
        MSComm comm;
        QVERIFY(comm.setCommPort(2));
        comm.setPortOpen(true);
        QVERIFY(!comm.portOpen());
        QVERIFY2(comm.openError().contains("non esiste") &&
                     comm.openError().contains("SORVANE_COM2"),
                 qPrintable(comm.openError()));
        QCOMPARE(comm.device(), "/nonexistent/ttyUSB9");
    }

    void busyDeviceStaysClosed()
    {
        Line line;
        QVERIFY(line.open());
        MSComm second;
        second.setPortOpen(true);
        QVERIFY(!second.portOpen());
        QVERIFY2(second.openError().contains("occupata"), qPrintable(second.openError()));
        QVERIFY(line.comm.portOpen());

        line.comm.setPortOpen(false); // released: the other may have it now
        second.setPortOpen(true);
        QVERIFY2(second.portOpen(), qPrintable(second.openError()));
        QVERIFY(second.openError().isEmpty());
    }

    void portNumberHoldsWhileOpen()
    {
        Line line;
        QVERIFY(line.open());
        QVERIFY(!line.comm.setCommPort(2));
        QCOMPARE(line.comm.commPort(), 1);
    }

    void farEndGoneClosesPortOnce()
    {
        Line line;
        QSignalSpy lost(&line.comm, &MSComm::closedOnError);
        QVERIFY(line.open());
        QVERIFY(line.pty.send("x"));
        QTRY_COMPARE(line.comm.inBufferCount(), 1);

        line.pty.closeFarEnd();
        QTRY_VERIFY_WITH_TIMEOUT(!line.comm.portOpen(), 1000);
        QCOMPARE(lost.count(), 1);
        QVERIFY2(lost.first().first().toString().contains("scollegato"),
                 qPrintable(lost.first().first().toString()));

        // Closed, the port no longer wakes the program: a second of waiting
        // costs next to no processor time.
        const double before = processCpuSeconds();
        QTest::qWait(1000);
        QVERIFY2(processCpuSeconds() - before < 0.3, "the program spins after the line failed");
        QCOMPARE(lost.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMSComm)
#include "tst_mscomm.moc"
