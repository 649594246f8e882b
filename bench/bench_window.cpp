// The whole window on a pseudo-terminal line, measured from the far end.
//   bench_window latency [DECODINGS]   write of the deciding character -> lamp lit
//   bench_window memory                peak resident memory after 1 thousand and
//                                      after 1 million received characters
// Run it on a real display (Xvfb) to count what drawing costs as well.
// Event loops end with exit(), not quit(): quit() would close the window, and
// closing it ends reception.
#include "IdleTimeout.h"
#include "LampWidget.h"
#include "MainWindow.h"
#include "PacedLine.h"
#include "PortConfiguration.h"
#include "PtyPair.h"
#include "ReceptionWindow.h"
#include "Telegram.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using Clock = PacedLine::Clock;

// Decodings come with chunks 10, 19, 28 ...; with one character a chunk the
// deciding character is a SYN and the command the one before it, so every
// decoding alternates device 1 on and off and each one changes a lamp.
QByteArray alternatingTelegrams(int decodings)
{
    QByteArray characters;
    const int count = 9 * (decodings + 1) + 1;
    for (int position = 1; position <= count; ++position) {
        if (position % 9 == 1)
            characters.push_back(kSyncCharacter);
        else if (position % 9 == 0)
            characters.push_back((position / 9) % 2 ? 'F' : 'P');
        else
            characters.push_back('x');
    }
    return characters;
}

long peakResidentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line; !(line = status.readLine()).isEmpty();)
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Station {
    PtyPair pty;
    ReceptionWindow window{PortConfiguration{.com1 = PortChoice{pty.device()}}};
    MainWindow& form = window.form();

    Station()
    {
        form.show();
        form.findChild<QPushButton*>("Command2")->click();
        // The port opens once its look for other holders is done.
        if (!QTest::qWaitFor([this] { return lamp("Shape1")->isLit(); }, 10000))
            qFatal("the port did not open");
    }
    LampWidget* lamp(const char* name) { return form.findChild<LampWidget*>(name); }
    QString text() { return form.findChild<QLineEdit*>("Text9")->text(); }
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p / 100.0 * values.size()));
    return values[index];
}

int latency(QApplication& app, Station& station, int decodings)
{
    PacedLine writer(station.pty);
    std::vector<double> latencies;
    for (const char* name : {"Shape4", "Shape5"}) {
        QObject::connect(station.lamp(name), &LampWidget::fillStyleChanged, &app, [&](int style) {
            const auto now = Clock::now();
            if (style != LampWidget::kFilled)
                return;
            if (const auto written = writer.lastWriteBefore(now))
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(now - *written).count());
            if (int(latencies.size()) >= decodings)
                QCoreApplication::exit(0);
        });
    }
    QTimer::singleShot(0, &app, [&] { writer.send(alternatingTelegrams(decodings)); });
    QTimer::singleShot((decodings + 3) * 9 * 34, &app, [&] { QCoreApplication::exit(0); });
    app.exec();
    writer.stop();

    if (latencies.empty()) {
        std::puts("no decoding seen");
        return 1;
    }
    std::printf("latency over %zu decodings (goal: p99 within one tick, %d ms):\n",
                latencies.size(), IdleTimeout::kTickMs);
    std::printf("  p50 %.2f ms   p99 %.2f ms   max %.2f ms\n", percentile(latencies, 50),
                percentile(latencies, 99), percentile(latencies, 100));
    return int(latencies.size()) >= decodings ? 0 : 1;
}

// Feeds `count` characters as fast as the line takes them, then a mark of
// its own, and returns once the mark has been received. A mark read in one
// chunk with the characters before it stands behind them, past the kept
// text: it is sent again, in a chunk of its own, until it shows in front.
void feedFast(QApplication& app, Station& station, long count, char mark)
{
    std::atomic<bool> seen = false;
    std::thread feeder([&] {
        const QByteArray block(4096, 'a');
        for (long sent = 0; sent < count; sent += block.size())
            station.pty.send(block.first(std::min<long>(block.size(), count - sent)));
        while (!seen) {
            station.pty.send(QByteArray(1, mark));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (station.text().contains(QLatin1Char(mark))) {
            seen = true;
            QCoreApplication::exit(0);
        }
    });
    poll.start(5);
    app.exec();
    feeder.join();
}

int memory(QApplication& app, Station& station)
{
    feedFast(app, station, 1'000, '#');
    const long afterThousand = peakResidentKiB();
    feedFast(app, station, 1'000'000, '$');
    const long afterMillion = peakResidentKiB();
    std::printf("peak resident memory (goal: within 5 MB):\n");
    std::printf("  after 1 thousand characters  %ld KiB\n", afterThousand);
    std::printf("  after 1 million characters   %ld KiB   (+%ld KiB)\n", afterMillion,
                afterMillion - afterThousand);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    Station station;
    if (mode == "latency")
        return latency(app, station, argc > 2 ? std::atoi(argv[2]) : 200);
    if (mode == "memory")
        return memory(app, station);
    std::fputs("usage: bench_window latency [DECODINGS] | memory\n", stderr);
    return 2;
}
