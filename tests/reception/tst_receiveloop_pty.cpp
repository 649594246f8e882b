#include "CommandDecoder.h"
#include "FakeReception.h"
#include "MSComm.h"
#include "PortControl.h"
#include "PtyPair.h"
#include "ReceiveLoop.h"
#include "ReceivedText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace {

// The receive loop on the real serial component, started ("Ricevi i dati")
// on COM 1, the device end of a pty; the test plays the sender on its far end.
struct LoopOnLine {
    PtyPair pty;
    QStringList log;
    FakeView view{log};
    MSComm comm;
    IdleTimeout idle;
    ReceiveLoop loop{comm, view, idle};

    explicit LoopOnLine(QObject* context)
    {
        qputenv("SORVANE_COM1", pty.device().toLocal8Bit());
        PortControl(comm, view).setUp();
        QObject::connect(&comm, &MSComm::dataArrived, context, [this] { loop.cycle(); });
        loop.start();
    }
};

} // namespace

// The receive loop on the real serial component, fed through a pty.
class TestReceiveLoopOnLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesTelegramsFromTheLine()
    {
        LoopOnLine line(this);
        auto& [pty, log, view, comm, idle, loop] = line;
        QVERIFY(comm.portOpen());
        QVERIFY(view.isLit(Lamp::Shape1));

        QString expected;
        for (int n = 1; n <= 10; ++n) {
            const QByteArray chunk = n == 10 ? "\x16Z" : "x";
            QVERIFY(pty.send(chunk));
            expected.prepend(QString::fromLatin1(chunk));
            QTRY_COMPARE(view.text, expected);
        }
        QVERIFY(view.isLit(Lamp::Shape7));
        QCOMPARE(idle.idleTicks(), 1);
    }

    // Every byte value, NUL and those above 127 included, reaches the text as
    // the one character of the same code, in its place.
    void everyByteValueSurvives()
    {
        LoopOnLine line(this);
        auto& [pty, log, view, comm, idle, loop] = line;
        QVERIFY(comm.portOpen());

        QString expected;
        for (int code = 0; code < 256; ++code) {
            QVERIFY(pty.send(QByteArray(1, char(code))));
            expected =
                (QChar(code) + expected).first(qMin(expected.size() + 1, kReceivedTextBound));
            // Each byte is read before the next goes: one chunk each.
            QDeadlineTimer patience(3000);
            while (view.text != expected && !patience.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            QCOMPARE(view.text, expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestReceiveLoopOnLine)
#include "tst_receiveloop_pty.moc"
