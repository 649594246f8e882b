#include "AsNobody.h"
#include "CpuTime.h"
#include "FormOnLine.h"
#include "HelperMode.h"
#include "PacedLine.h"
#include "PtyPair.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <grp.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char kHoldVariable[] = "SORVANE_TEST_HOLD_DEVICE";

// Every byte value first, then a long stretch that does not repeat itself, so
// that each received chunk can be found again in what was sent.
QByteArray burst(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    QRandomGenerator random(2026);
    while (bytes.size() < size)
        bytes.append(char(random.bounded(256)));
    return bytes;
}

// Whether the received text is made of what was sent, newest chunk first:
// each chunk ends where the newer one in front of it began, the newest ends
// with the last byte sent, and only the oldest end may be cut.
bool isNewestFirstOf(const QString& text, const QByteArray& sent)
{
    const QByteArray received = text.toLatin1();
    if (received.isEmpty() || QString::fromLatin1(received) != text)
        return false;
    qsizetype end = sent.size(); // where the next older chunk must end
    qsizetype at = 0;
    while (at < received.size()) {
        qsizetype length = qMin(received.size() - at, end);
        while (length > 0 && QByteArrayView(received).sliced(at, length) !=
                                 QByteArrayView(sent).sliced(end - length, length))
            --length;
        if (length == 0) {
            // The cut oldest chunk: its front, somewhere before `end`.
            const QByteArrayView rest = QByteArrayView(received).sliced(at);
            const qsizetype found = QByteArrayView(sent).first(end).lastIndexOf(rest);
            return found >= 0 && at > 0;
        }
        at += length;
        end -= length;
    }
    return true;
}

// Opens COM 1 and keeps it until its standard input closes: another program
// holding the device.
int holdDevice(const QByteArray&)
{
    SerialComponent comm;
    comm.setPortConfiguration(suitePorts());
    comm.setPortOpen(true);
    const bool looked = QTest::qWaitFor([&comm] { return !comm.isOpening(); }, 10000);
    std::cout << (looked && comm.portOpen() ? "held" : "failed") << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

// What keeps COM 1 from opening.
enum class Failure { Missing, Held, NoPermission };
// How the user closes the window.
enum class Closing { Esci, CloseBox };

} // namespace

Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Closing)

class TestFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_line.start()); }
    void cleanup() { m_line.stop(); }

    void burstsOfEveryByteValue()
    {
        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());
        // With the focus, the box holds the whole received text, not only
        // what it shows.
        ui.receivedBox()->setFocus();
        QTRY_VERIFY(ui.receivedBox()->hasFocus());

        const QByteArray sent = burst(1 << 20);
        std::atomic<bool> written = false;
        std::thread writer([&] {
            for (qsizetype at = 0; at < sent.size(); at += 64 * 1024)
                m_line.com1->send(sent.sliced(at, qMin<qsizetype>(64 * 1024, sent.size() - at)));
            written = true;
        });

        // The window keeps answering: a 10 ms timer never waits long.
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer heartbeat;
        connect(&heartbeat, &QTimer::timeout, this,
                [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
        sinceTick.start();
        heartbeat.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(written && isNewestFirstOf(ui.receivedBox()->text(), sent), 60000);
        heartbeat.stop();
        writer.join();

        qInfo("longest wait of the window: %lld ms", longestGap);
        QVERIFY2(longestGap <= 200, "the window stalled");
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());
        QCOMPARE(ui.receivedBox()->text().size(), 192); // the newest characters stay
    }

    void unplugAndReplugResumes()
    {
        // A USB adapter comes back under the same name, as /dev/serial/by-id
        // names do: a link that is pointed at the new device.
        QTemporaryDir dir;
        const QString name = dir.filePath("com1");
        QVERIFY(QFile::link(m_line.com1->device(), name));
        FormAccess ui{*m_line.form};
        ui.pointPortAt(1, name);
        ui.receive();
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());
        auto line = std::make_unique<PacedLine>(*m_line.com1);
        line->stream("\x16"
                     "F");
        QTRY_VERIFY(ui.receivedBox()->text().size() >= 4);

        line.reset(); // the sender's last character, then the cable is pulled
        m_line.com1->closeFarEnd();
        QTRY_VERIFY_WITH_TIMEOUT(!ui.lampCalled(FormAccess::kPortLamp)->isLit(), 1000);

        m_line.com1 = std::make_unique<PtyPair>();
        QVERIFY(QFile::remove(name));
        QVERIFY(QFile::link(m_line.com1->device(), name));
        ui.receive();
        QVERIFY(ui.lampCalled(FormAccess::kPortLamp)->isLit());
        QVERIFY(m_line.com1->send("Q"));
        QTRY_VERIFY(ui.receivedBox()->text().startsWith("Q"));
    }

    void failedOpensSayWhy_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::newRow("missing device") << Failure::Missing;
        QTest::newRow("held by another program") << Failure::Held;
        QTest::newRow("no read permission") << Failure::NoPermission;
    }
    void failedOpensSayWhy()
    {
        QFETCH(Failure, failure);
        QString device = m_line.com1->device();
        QProcess holder;
        if (failure == Failure::Missing) {
            device = "/nonexistent/ttyACM3";
            m_line.ui().pointPortAt(1, device);
        } else if (failure == Failure::Held) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kHoldVariable, "1");
            holder.setProcessEnvironment(env);
            holder.start(QCoreApplication::applicationFilePath());
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), "held");
        } else if (geteuid() == 0) {
            verifyRowAsNobody(QStringLiteral("failedOpensSayWhy:no read permission"));
            return;
        } else {
            QCOMPARE(::chmod(qPrintable(device), 0), 0);
        }

        FormAccess ui{*m_line.form};
        ui.receive();
        QVERIFY(!ui.get<SerialComponent>("MSComm1")->portOpen());
        QVERIFY(!ui.lampCalled(FormAccess::kPortLamp)->isLit());
        const QString why = ui.lampCalled(FormAccess::kPortLamp)->toolTip();
        qInfo("tool tip: %s", qPrintable(why));
        QVERIFY(why.contains(device));

        QVERIFY2(waitsWithoutSpinning(), "the program spins after a failed open");
        if (holder.state() == QProcess::Running) {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(5000));
        }
    }

    // Closed, the window releases the line and its lock at once, before it
    // is destroyed.
    void closingWhileReceivingReleasesDevice_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("Esci") << Closing::Esci;
        QTest::newRow("the close box") << Closing::CloseBox;
    }
    void closingWhileReceivingReleasesDevice()
    {
        QFETCH(Closing, closing);
        FormAccess ui{*m_line.form};
        ui.receive();
        PacedLine line(*m_line.com1);
        line.stream("\x16"
                    "Z");
        QTRY_VERIFY(!ui.receivedBox()->text().isEmpty());
        if (closing == Closing::Esci)
            ui.press("Esci");
        else
            m_line.form->close();
        QVERIFY(!m_line.form->isVisible());

        SerialComponent next; // another program, at once
        next.setPortConfiguration(suitePorts());
        QList<PortFailure> failures;
        connect(&next, &SerialComponent::failed, this,
                [&](const PortFailure& failure) { failures << failure; });
        next.setPortOpen(true);
        QTRY_VERIFY(next.portOpen());
        QVERIFY(failures.isEmpty());
    }

private:
    FormOnLine m_line;
};

int main(int argc, char* argv[])
{
    return runTestsOrHelper<TestFaults, QApplication>(argc, argv, kHoldVariable, holdDevice);
}

#include "tst_faults.moc"
