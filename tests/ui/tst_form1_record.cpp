#include "AppendFile.h"
#include "FailureText.h"
#include "FifoReader.h"
#include "FormAccess.h"
#include "Messages.h"
#include "PacedLine.h"
#include "PtyPair.h"
#include "ReceptionWindow.h"
#include "RecordContents.h"
#include "RecordFile.h"
#include "RecordWriter.h"
#include "Recorder.h"
#include "StderrCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kPatienceMs = 20'000;

// The program's window with its panel recorded in a file, COM 1 and COM 2 on
// two pseudo-terminals.
struct RecordedWindow {
    PtyPair com1, com2;
    std::variant<RecordFile, RecordFailure> opened;
    const SerialComponent* comm = nullptr;
    RecordWriter writer{std::move(std::get<RecordFile>(opened))};
    Recorder recorder{writer,
                      {[] { return QDateTime::currentDateTime(); },
                       [this] { return comm ? comm->commPort() : 1; },
                       [](const PortReason& reason) { return reasonText(reason); }}};
    ReceptionWindow window{{.com1 = PortChoice{com1.device()}, .com2 = PortChoice{com2.device()}},
                           &recorder,
                           Messages(QStringLiteral("sorvane")).sayer()};
    FormAccess ui{window.form()};

    explicit RecordedWindow(const QString& path) : opened(RecordFile::open(path, kRecordHeader))
    {
        comm = &window.reception().comm1();
        // No idle timeout on the test's own time: its lines are tested on a
        // clock that the test runs.
        window.reception().timer1().stop();
        window.form().show();
    }

    // Sends telegrams of this command at the line's pace until the window
    // shows it.
    bool showCommand(char command, const char* lamp)
    {
        PacedLine line(comm->commPort() == 1 ? com1 : com2);
        line.stream(QByteArray("\x16") + command);
        return QTest::qWaitFor([&] { return ui.lampCalled(lamp)->isLit(); }, kPatienceMs);
    }
    bool portOpens()
    {
        return QTest::qWaitFor([this] { return comm->portOpen(); }, kPatienceMs);
    }
};

} // namespace

class TestForm1Record : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the user does and sees on the window, line by line, with the port
    // each line is about.
    void recordsThePanel()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.csv");
        RecordedWindow window(path);
        window.ui.press("Ricevi i dati");
        QVERIFY(window.portOpens());
        QVERIFY(window.showCommand('F', FormAccess::kDevice1On));
        window.ui.press("COM 2"); // closes COM 1
        window.ui.press("Ricevi i dati");
        QVERIFY(window.portOpens());
        QVERIFY(window.showCommand('d', FormAccess::kDevice2Off));
        window.ui.press("Blocca  la ricezione");
        QCOMPARE(changesIn(contentsOf(path)),
                 (QList<QByteArray>{"COM 1,Porta aperta", "Dispositivo 1,Accende",
                                    "COM 1,Porta chiusa", "COM 2,Porta aperta",
                                    "Dispositivo 2,Spegne", "COM 2,Porta chiusa"}));
    }

    // A write that fails (the record's reader gone): said once on standard
    // error, and in the port lamp's tool tip whatever the port does after;
    // the window goes on receiving.
    void failedWriteIsSaidOnce()
    {
        outliveGoneReaders();
        QTemporaryDir dir;
        FifoReader reader(dir.filePath("fifo"));
        QVERIFY(reader.isValid());
        StderrCapture err;
        RecordedWindow window(reader.path());
        reader.close();
        window.ui.press("Ricevi i dati");
        QVERIFY(window.portOpens());
        QVERIFY(window.showCommand('F', FormAccess::kDevice1On));
        QVERIFY(window.showCommand('Z', FormAccess::kDevice2On));
        window.ui.press("Blocca  la ricezione");
        window.ui.press("Ricevi i dati");
        QVERIFY(window.portOpens());
        QVERIFY(window.showCommand('P', FormAccess::kDevice1Off));

        const QString said = QStringLiteral("Impossibile scrivere il registro %1: nessun programma "
                                            "lo legge più. La ricezione continua, senza registro.")
                                 .arg(reader.path());
        QCOMPARE(err.text(), "sorvane: " + said + "\n");
        QCOMPARE(window.ui.lampCalled(FormAccess::kPortLamp)->toolTip(), said);
    }

    // The record moved away while the window records (log rotation): the
    // next line makes it again, with its header, said once on standard
    // error and in the port lamp's tool tip.
    void recordMovedAwayIsSaid()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.csv");
        StderrCapture err;
        RecordedWindow window(path);
        window.ui.press("Ricevi i dati");
        QVERIFY(window.portOpens());
        QVERIFY(QFile::rename(path, path + ".1"));
        QVERIFY(window.showCommand('F', FormAccess::kDevice1On));
        QVERIFY(window.showCommand('Z', FormAccess::kDevice2On));
        QCOMPARE(changesIn(contentsOf(path)),
                 (QList<QByteArray>{"Dispositivo 1,Accende", "Dispositivo 2,Accende"}));
        const QString said = QStringLiteral("Il registro %1 è stato cancellato o sostituito: la "
                                            "registrazione continua in un nuovo file %1.")
                                 .arg(path);
        QCOMPARE(err.text(), "sorvane: " + said + "\n");
        QCOMPARE(window.ui.lampCalled(FormAccess::kPortLamp)->toolTip(), said);
    }

    // A reader that takes nothing (a full FIFO) never holds the window:
    // it receives, and "Esci" closes it, the record's last lines given a
    // short chance.
    void esciWhateverTheReaderDoes()
    {
        QTemporaryDir dir;
        FifoReader reader(dir.filePath("fifo"));
        QVERIFY(reader.isValid());
        QVERIFY(reader.fill());
        RecordedWindow window(reader.path());
        window.ui.press("Ricevi i dati");
        QVERIFY(window.portOpens());
        QVERIFY(window.showCommand('F', FormAccess::kDevice1On));
        window.ui.press("Esci");
        QTRY_VERIFY(!window.window.form().isVisible());
        QVERIFY(!window.comm->portOpen());
        window.recorder.finish();
        QVERIFY(!reader.read().contains("Porta"));
    }
};

QTEST_MAIN(TestForm1Record)
#include "tst_form1_record.moc"
