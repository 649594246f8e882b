/*
 * Feeds port states and lamp changes to a recorder placed in front of a view, then reads back the
 * CSV file it wrote. Most cases are tables of short steps that Recording::play turns into calls,
 * with the clock and the port number held by the test, so that the expected lines are exact. The
 * other cases check the time of each line, that the view behind gets what it would get without a
 * recorder, that the wording agrees with the form table, and that a failing file is reported once
 * while the view goes on.
 */
#include "AppendFile.h"
#include "CommandDecoder.h"
#include "FakeReception.h"
#include "FifoReader.h"
#include "FormTable.h"
#include "PortFailure.h"
#include "RecordContents.h"
#include "RecordFile.h"
#include "RecordText.h"
#include "RecordWriter.h"
#include "Recorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// A port's reason, worded here as the device it names: a warning while the
// port is open, a failure while it is closed.
PortReason reasonNamed(const QString& words, bool open)
{
    if (open)
        return PortWarning{words, {}};
    // The kind of failure does not matter here: the recorder below is given deviceOf for its
    // wording, so the device name alone becomes the text of the line.
    return PortFailure(PortFailure::Missing{}, words);
}

// A record in a fresh file, on a clock and a port that the test sets.
struct Recording {
    // The members are initialised in the order declared, and each builds on those above it: the
    // path needs the directory, the writer the opened file, the recorder the writer. Destruction
    // runs the other way, so the directory goes last, after the writer.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("record.csv"));
    std::variant<RecordFile, RecordFailure> opened = RecordFile::open(path, kRecordHeader);
    QDateTime now{QDate(2026, 12, 24), QTime(9, 41, 7, 123), QTimeZone(3600)};
    int port = 1;
    QStringList log;
    FakeView shown{log};
    // std::get throws if opening gave a RecordFailure, so a recording without a file stops the
    // test here. After the move, "opened" holds only a moved-from RecordFile and is not used
    // again.
    RecordWriter writer{std::move(std::get<RecordFile>(opened))};
    // The functions capture this and read "now" and "port" at each call, so a test changes the
    // time or the port by setting the member. For the same reason a Recording must stay where it
    // was built.
    Recorder recorder{writer,
                      {[this] { return now; }, [this] { return port; },
                       [](const PortReason& reason) { return deviceOf(reason); }}};

    Recording() { recorder.showOn(shown); }

    // What the panel is told, as a word: a command code ("F", or "A" for one
    // outside the table) decoded, "idle" for the idle timeout; "port N" for
    // COM N chosen; "open" or "closed" for the port's state, with ", WHY"
    // for its reason; "end" for the program's end.
    void play(const QString& step)
    {
        const QStringList words = step.split(QStringLiteral(", "));
        // A step of one character is taken as a command code before the named steps are looked at,
        // so a named step needs at least two characters.
        if (step.size() == 1) {
            showCommand(step.at(0).unicode(), recorder);
            // The lamps are set first and their cause is told after. The cause is needed because
            // both ways of putting the lamps out leave them the same, yet the record words them
            // differently.
            recorder.deviceLampsSet(LampsSetBy::Decoding);
        } else if (step == QLatin1String("idle")) {
            putDeviceLampsOut(recorder);
            recorder.deviceLampsSet(LampsSetBy::IdleTimeout);
        } else if (step.startsWith(QLatin1String("port "))) {
            // Only the number changes; the recorder is not told. It meets the new port when it
            // next asks, which is how a port can be chosen while another is still open.
            port = step.mid(5).toInt();
        } else if (words[0] == QLatin1String("open") || words[0] == QLatin1String("closed")) {
            const bool open = words[0] == QLatin1String("open");
            // The reason may itself hold ", ", so all the parts after the first are joined again:
            // "closed, occupata da \"tio\", PID 7" gives the reason "occupata da \"tio\", PID 7".
            recorder.showPort(open, words.size() > 1
                                        ? std::optional(reasonNamed(words.mid(1).join(", "), open))
                                        : std::nullopt);
        } else if (step == QLatin1String("end")) {
            recorder.finish();
        } else {
            // A misspelt step ends the program at once; passed over, it could look like a step
            // that rightly writes nothing.
            qFatal("no such step: %s", qPrintable(step));
        }
    }

    // The lines after the header, each without its time.
    QList<QByteArray> changes() const { return changesIn(contentsOf(path)); }
};

} // namespace

class TestRecorder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // As the program does: a reader that goes away fails a write.
    void initTestCase() { outliveGoneReaders(); }

    void oneLinePerChange_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("each command in turn")
            << QStringList{"F", "P", "Z", "d"}
            << QList<QByteArray>{"Dispositivo 1,Accende", "Dispositivo 1,Spegne",
                                 "Dispositivo 2,Accende", "Dispositivo 2,Spegne"};
        QTest::newRow("a repeated telegram writes once")
            << QStringList{"F", "F", "F", "Z", "Z"}
            << QList<QByteArray>{"Dispositivo 1,Accende", "Dispositivo 2,Accende"};
        // The first "A" puts out the lamp that "F" lit and writes a line; the second finds both
        // out and writes none. The last "F" is a change again, as the lamps were out in between,
        // so it is not taken for a repeat.
        QTest::newRow("put out by a code outside the table, once")
            << QStringList{"F", "A", "A", "F"}
            << QList<QByteArray>{"Dispositivo 1,Accende",
                                 "Dispositivi 1 e 2,Spie spente da un comando sconosciuto",
                                 "Dispositivo 1,Accende"};
        QTest::newRow("put out by the idle timeout, once")
            << QStringList{"d", "idle", "idle", "d"}
            << QList<QByteArray>{"Dispositivo 2,Spegne",
                                 "Dispositivi 1 e 2,Spie spente per inattività",
                                 "Dispositivo 2,Spegne"};
        QTest::newRow("lamps already out: neither writes")
            << QStringList{"idle", "A", "idle"} << QList<QByteArray>{};
        QTest::newRow("opened and closed, each on its port")
            << QStringList{"open", "closed", "port 2", "open", "closed"}
            << QList<QByteArray>{"COM 1,Porta aperta", "COM 1,Porta chiusa", "COM 2,Porta aperta",
                                 "COM 2,Porta chiusa"};
        // By the time of "closed" the port function already answers 2, so the line can name COM 1
        // only if the recorder kept the number from the opening.
        QTest::newRow("closed when another port is chosen: the one that was open")
            << QStringList{"open", "port 2", "closed"}
            << QList<QByteArray>{"COM 1,Porta aperta", "COM 1,Porta chiusa"};
        // A repeated refusal is written each time, unlike a repeated telegram, since each stands
        // for another attempt to open. The reason holds a comma and quotes, so the field is put in
        // quotes and each quote inside it is doubled.
        QTest::newRow("each refusal, quoted where it needs it")
            << QStringList{"closed, occupata da \"tio\", PID 7",
                           "closed, occupata da \"tio\", PID 7", "port 2", "closed, non esiste"}
            << QList<QByteArray>{"COM 1,\"occupata da \"\"tio\"\", PID 7\"",
                                 "COM 1,\"occupata da \"\"tio\"\", PID 7\"", "COM 2,non esiste"};
        QTest::newRow("refused, then opened")
            << QStringList{"closed, non esiste", "open"}
            << QList<QByteArray>{"COM 1,non esiste", "COM 1,Porta aperta"};
        QTest::newRow("lost, then opened again")
            << QStringList{"open", "closed, scollegato", "open"}
            << QList<QByteArray>{"COM 1,Porta aperta", "COM 1,scollegato", "COM 1,Porta aperta"};
        // The closing brings the same words as the warning already written, so the line says just
        // that the port was closed.
        QTest::newRow("a warning while open, then closed: the warning once")
            << QStringList{"open", "open, anche minicom", "closed, anche minicom"}
            << QList<QByteArray>{"COM 1,Porta aperta", "COM 1,anche minicom", "COM 1,Porta chiusa"};
        // The plain "open" after a warning writes that the warning is over. The "F" between the
        // two warnings shows that lamp changes leave the port's state alone.
        QTest::newRow("a warning that ends, in a line of its own; then another")
            << QStringList{"open", "open, anche minicom", "open", "F", "open, anche tio", "open"}
            << QList<QByteArray>{"COM 1,Porta aperta",
                                 "COM 1,anche minicom",
                                 "COM 1,La linea non è più aperta da altri programmi",
                                 "Dispositivo 1,Accende",
                                 "COM 1,anche tio",
                                 "COM 1,La linea non è più aperta da altri programmi"};
        // The reason that goes away at the first "open" was a refusal and not a warning, so only
        // the opening is written; the second "open" changes nothing.
        QTest::newRow("opened again after a failure: no warning ends")
            << QStringList{"closed, non esiste", "open", "open"}
            << QList<QByteArray>{"COM 1,non esiste", "COM 1,Porta aperta"};
        QTest::newRow("the end closes an open port")
            << QStringList{"port 2", "open", "F", "end"}
            << QList<QByteArray>{"COM 2,Porta aperta", "Dispositivo 1,Accende",
                                 "COM 2,Porta chiusa"};
        // The first "end" finds the port closed, and so does the second, after a refusal: neither
        // adds a line to those already written.
        QTest::newRow("the end of a closed port says nothing")
            << QStringList{"open", "closed", "end", "closed, non esiste", "end"}
            << QList<QByteArray>{"COM 1,Porta aperta", "COM 1,Porta chiusa", "COM 1,non esiste"};
    }
    void oneLinePerChange()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<QByteArray>, lines);
        Recording recording;
        for (const QString& step : steps)
            recording.play(step);
        QCOMPARE(recording.changes(), lines);
    }

    // Each line carries the time of its own change, read when it happens.
    void eachLineHasItsTime()
    {
        Recording recording;
        recording.play("open");
        // 07.123 s and 1.877 s make 09.000 s, which also shows that the milliseconds are written
        // when they are zero.
        recording.now = recording.now.addMSecs(1877);
        recording.play("F");
        recording.now = recording.now.addDays(1);
        // A repeat a day later still writes nothing; the "P" after it is the first line with the
        // new date.
        recording.play("F");
        recording.play("P");
        QCOMPARE(contentsOf(recording.path),
                 kRecordHeader + "2026-12-24T09:41:07.123+01:00,COM 1,Porta aperta\n"
                                 "2026-12-24T09:41:09.000+01:00,Dispositivo 1,Accende\n"
                                 "2026-12-25T09:41:09.000+01:00,Dispositivo 1,Spegne\n");
    }

    // The view behind it draws exactly what it would draw without a record.
    void handsEverythingOn()
    {
        Recording recording;
        QStringList alone;
        FakeView without(alone);
        for (ReceptionView* view : {static_cast<ReceptionView*>(&recording.recorder),
                                    static_cast<ReceptionView*>(&without)}) {
            // The literal is split because a hex escape takes every hex digit that follows: in one
            // piece, the "F" would become part of the number.
            view->showReceivedText("\x16"
                                   "F");
            view->showPort(true, std::nullopt);
            showCommand('F', *view);
            putDeviceLampsOut(*view);
            view->showPort(false, reasonNamed("/dev/pts/9", false));
        }
        QCOMPARE(recording.log, alone);
        QCOMPARE(recording.shown.shown, without.shown);
        QCOMPARE(recording.shown.lit, without.lit);
        recording.recorder.finish(); // tells the view nothing
        QCOMPARE(recording.log, alone);
    }

    // The words of a device's line are the window's captions of its lamp:
    // its column and its row.
    void devicesAreNamedAsOnTheWindow_data()
    {
        QTest::addColumn<Lamp>("lamp");
        for (const Lamp lamp : kDeviceLamps)
            QTest::newRow(form::lampName(lamp)) << lamp;
    }
    void devicesAreNamedAsOnTheWindow()
    {
        QFETCH(Lamp, lamp);
        const auto caption = [](const char* label) {
            for (const form::Control& control : form::kControls)
                if (qstrcmp(control.name, label) == 0)
                    return QString::fromUtf8(control.text);
            // An unknown name gives an empty text, which then fails the comparison with the
            // recorder's wording.
            return QString();
        };
        const auto& control = form::kControls[form::indexOf(form::lampName(lamp))];
        QCOMPARE(recordText::device(lamp), caption(control.captions[0]));
        QCOMPARE(recordText::change(lamp), caption(control.captions[1]));
    }

    // A write that fails (its reader gone): said once, however many changes
    // follow, and the panel goes on showing every one.
    void failedWriteIsSaidOnce()
    {
        QTemporaryDir dir;
        FifoReader reader(dir.filePath("fifo"));
        QVERIFY(reader.isValid());
        auto opened = RecordFile::open(reader.path(), kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        // The order matters: the FIFO needs its reader while the record is opened for writing, and
        // the reader must be gone before the first change, so that the write fails with EPIPE.
        reader.close();
        RecordWriter writer(std::move(std::get<RecordFile>(opened)));
        QStringList log;
        FakeView shown(log);
        Recorder recorder(writer, {[] { return QDateTime::currentDateTime(); }, [] { return 1; },
                                   [](const PortReason& reason) { return deviceOf(reason); }});
        recorder.showOn(shown);
        QList<RecordFailure> said;
        // Set before the first change, since the one report comes with the first write that fails.
        recorder.onFailure([&said](const RecordFailure& failure) { said << failure; });
        recorder.showPort(true, std::nullopt);
        for (const char code : {'F', 'P', 'Z'}) {
            showCommand(code, recorder);
            recorder.deviceLampsSet(LampsSetBy::Decoding);
        }
        // Five changes in all: the port opened, three commands, the port closed. One failure is
        // expected for them together.
        recorder.showPort(false, std::nullopt);
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0].stage, RecordFailure::Stage::Write);
        QCOMPARE(said[0].systemError, EPIPE);
        // "Z" came after the failed write, so this lamp is lit only if the recorder still passes
        // changes on.
        QVERIFY(shown.isLit(Lamp::Device2On));
        QCOMPARE(recordText::failure(said[0]),
                 QStringLiteral("Impossibile scrivere il registro %1: nessun programma lo legge "
                                "più. La ricezione continua, senza registro.")
                     .arg(reader.path()));
    }
};

QTEST_GUILESS_MAIN(TestRecorder)
#include "tst_recorder.moc"
