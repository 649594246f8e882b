/*
 * Runs the whole path from bytes on a pseudo-terminal to lines in the record: serial component,
 * controller, recorder, writer, file. Each script row is played step by step on a clock that moves
 * only with characters and ticks, so the times in the record are exact however long the real waits
 * take. Each character must reach the view before the next is sent, because the decoding depends
 * on the number of chunks.
 */
#include "FailureText.h"
#include "FakeReception.h"
#include "PtyPair.h"
#include "ReceptionController.h"
#include "RecordContents.h"
#include "RecordFile.h"
#include "RecordWriter.h"
#include "Recorder.h"
#include "SerialComponent.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// A wait returns as soon as its condition holds, so this long limit costs time only when a test is
// failing.
constexpr int kPatienceMs = 20'000;
const QChar SYN{0x16};

// Reception on a pseudo-terminal with its panel recorded, on a clock that the
// test runs: each character on the line takes 100 ms of it, each tick of
// the timer 50 ms. The test is the sender and the timer.
struct RecordedLine {
    PtyPair pty;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("record.csv"));
    std::variant<RecordFile, RecordFailure> opened = RecordFile::open(path, kRecordHeader);
    QDateTime now{QDate(2026, 12, 24), QTime(9, 41, 0), QTimeZone(3600)};
    QStringList log;
    FakeView view{log};
    RecordWriter writer{std::move(std::get<RecordFile>(opened))};
    Recorder recorder{writer,
                      {[this] { return now; }, [] { return 1; },
                       [](const PortReason& reason) { return reasonText(reason); }}};
    SerialComponent comm;
    ReceptionController controller{comm, recorder};

    RecordedLine()
    {
        recorder.showOn(view);
        comm.setPortConfiguration({.com1 = PortChoice{pty.device()}});
        controller.setUp();
    }

    // "start", "stop", "unplug" (the cable pulled), "ticks N", or "X N": N
    // characters of telegrams of command X, SYN first, each taken as a chunk
    // of its own before the next goes.
    bool play(const QString& step)
    {
        const QStringList words = step.split(u' ');
        if (step == QLatin1String("start")) {
            controller.start();
            // The port may open after start() returns, and qWaitFor runs the event loop meanwhile.
            // The test's clock stands still, so the opening is recorded at the time of the step.
            return QTest::qWaitFor([this] { return comm.portOpen(); }, kPatienceMs);
        }
        if (step == QLatin1String("stop")) {
            controller.stop();
            return true;
        }
        if (step == QLatin1String("unplug")) {
            pty.closeFarEnd();
            return QTest::qWaitFor([this] { return !comm.portOpen(); }, kPatienceMs);
        }
        const int count = words.value(1).toInt();
        if (words[0] == QLatin1String("ticks")) {
            for (int n = 0; n < count; ++n) {
                // The clock moves before the tick, so a line written by the tenth tick bears a
                // time 500 ms after the last character.
                now = now.addMSecs(50);
                controller.tick();
            }
            return true;
        }
        const QString telegram = SYN + words[0];
        for (int n = 0; n < count; ++n) {
            now = now.addMSecs(100);
            // Even places are SYN and odd ones the command, counted afresh in each step: "d 8"
            // sends four whole telegrams.
            const QChar character = telegram.at(n % 2);
            if (!pty.send(QByteArray(1, char(character.unicode()))) ||
                !QTest::qWaitFor(
                    [&] {
                        // The newest character stands first in the text, and the length must have
                        // grown by exactly one. This holds only while the view keeps the whole
                        // text, so a script has to stay below the length at which old characters
                        // are cut off.
                        return view.shown.startsWith(character) && view.shown.size() == sent + 1;
                    },
                    kPatienceMs))
                return false;
            ++sent;
        }
        return true;
    }

    QByteArray record() const { return contentsOf(path); }

    int sent = 0; // characters taken so far
};

} // namespace

class TestRecorderOnLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In the first row the chunks decoded are the 10th, 19th and 28th. The 10th comes at 1.000 s
    // and writes; the 19th repeats "F" and does not. Twenty chunks and ten ticks make 2.500 s, the
    // idle timeout, and eight more chunks reach the 28th at 3.300 s. The stop takes no time, so it
    // shares that time.
    void script_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("lines"); // after the header; DEVICE: the pty's device
        // A decoding comes with the 10th chunk of a run and every 9th after it.
        QTest::newRow("a command, its repeat, the idle timeout, another command, a stop")
            << QStringList{"start", "F 10", "F 10", "ticks 10", "d 8", "stop"}
            << QByteArray("2026-12-24T09:41:00.000+01:00,COM 1,Porta aperta\n"
                          "2026-12-24T09:41:01.000+01:00,Dispositivo 1,Accende\n"
                          "2026-12-24T09:41:02.500+01:00,Dispositivi 1 e 2,"
                          "Spie spente per inattività\n"
                          "2026-12-24T09:41:03.300+01:00,Dispositivo 2,Spegne\n"
                          "2026-12-24T09:41:03.300+01:00,COM 1,Porta chiusa\n");
        // The two runs make 18 ticks, more than the ten of the timeout, but the characters between
        // them start the count again.
        QTest::newRow("ticks short of the idle timeout write nothing")
            << QStringList{"start", "Z 10", "ticks 9", "Z 9", "ticks 9"}
            << QByteArray("2026-12-24T09:41:00.000+01:00,COM 1,Porta aperta\n"
                          "2026-12-24T09:41:01.000+01:00,Dispositivo 2,Accende\n");
        // "A" is decoded at chunks 19 and 28, and only the first finds a lamp to put out. "Z" is
        // decoded again at chunk 37, hence 3.700 s.
        QTest::newRow("a code outside the table puts the lamps out, once")
            << QStringList{"start", "Z 10", "A 18", "Z 9"}
            << QByteArray("2026-12-24T09:41:00.000+01:00,COM 1,Porta aperta\n"
                          "2026-12-24T09:41:01.000+01:00,Dispositivo 2,Accende\n"
                          "2026-12-24T09:41:01.900+01:00,Dispositivi 1 e 2,"
                          "Spie spente da un comando sconosciuto\n"
                          "2026-12-24T09:41:03.700+01:00,Dispositivo 2,Accende\n");
        // The first 30 ticks move the clock by 1.5 s without a line. After "P" the tenth tick
        // writes at 3.000 s, and the other twenty find the lamps out.
        QTest::newRow("the idle timeout of lamps already out writes nothing")
            << QStringList{"start", "ticks 30", "P 10", "ticks 30"}
            << QByteArray("2026-12-24T09:41:00.000+01:00,COM 1,Porta aperta\n"
                          "2026-12-24T09:41:02.500+01:00,Dispositivo 1,Spegne\n"
                          "2026-12-24T09:41:03.000+01:00,Dispositivi 1 e 2,"
                          "Spie spente per inattività\n");
        QTest::newRow("the line lost, with its reason")
            << QStringList{"start", "P 10", "unplug"}
            << QByteArray("2026-12-24T09:41:00.000+01:00,COM 1,Porta aperta\n"
                          "2026-12-24T09:41:01.000+01:00,Dispositivo 1,Spegne\n"
                          "2026-12-24T09:41:01.000+01:00,COM 1,Collegamento perso su DEVICE: "
                          "dispositivo scollegato o linea guasta.\n");
    }
    void script()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, lines);
        RecordedLine line;
        QVERIFY(line.pty.isValid());
        for (const QString& step : steps)
            QVERIFY2(line.play(step), qPrintable(step));
        // The name of the pty's device is known only once it is open, so the table holds a word in
        // its place.
        lines.replace("DEVICE", line.pty.device().toUtf8());
        QCOMPARE(line.record(), kRecordHeader + lines);
    }
};

QTEST_GUILESS_MAIN(TestRecorderOnLine)
#include "tst_recorder_pty.moc"
