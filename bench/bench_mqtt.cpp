// The panel on a broker, measured against a mosquitto of its own on
// 127.0.0.1:
//   latency SECONDS: from the far end's write of the deciding character to a
//     subscriber's message of the device it lit, the program receiving a
//     300 bit/s stream whose command changes every five telegrams; median,
//     99th percentile and the worst, in milliseconds;
//   cost SECONDS: the processor time of two programs side by side, each on a
//     pty of its own receiving "SYN F" at 300 bit/s, so that the panel does
//     not change: one publishing to the broker, one not; in ms of processor
//     per second of reception, and their ratio.
// Run by bench/mqtt, which builds it.
#include "BuiltProgram.h"
#include "MqttBroker.h"
#include "MqttSubscriber.h"
#include "PacedLine.h"
#include "PtyPair.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const QString kPrefix = QStringLiteral("bench/line");

// Nanoseconds the process has run on a processor, all its threads together.
double cpuMs(qint64 pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + "/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20'000);
}

std::unique_ptr<BuiltProgram> receiver(const PtyPair& pty, const QStringList& more)
{
    QProcessEnvironment environment = BuiltProgram::withoutDesktop();
    environment.insert("SORVANE_SYSTEM_CONFIG_DIR", "/nonexistent");
    environment.insert("XDG_CONFIG_HOME", "/nonexistent");
    return std::make_unique<BuiltProgram>(
        QStringLiteral(SORVANE_PATH),
        QStringList{"--no-window", "--com1", pty.device(), "--record", "-"} + more, environment);
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

int latency(MqttBroker& broker, int seconds)
{
    MqttSubscriber watch(broker.watchPort(), kPrefix + "/+");
    if (!waitFor([&] { return watch.isSubscribed(); }))
        return 1;
    PtyPair pty;
    auto program = receiver(pty, {"--mqtt", broker.programUrl(), "--mqtt-topic", kPrefix});
    if (!waitFor([&] { return watch.latest(kPrefix + "/port") == QByteArray("open"); }))
        return 1;
    PacedLine line(pty);
    line.stream(QByteArray("\x16"
                           "F")
                    .repeated(5) +
                QByteArray("\x16"
                           "Z")
                    .repeated(5));
    QTest::qWait(seconds * 1000);
    line.stop();
    std::vector<double> ms;
    bool first = true;
    for (const auto& message : watch.messages()) {
        if (message.retained || message.payload != "on" || !message.topic.contains("device"))
            continue;
        if (first) { // the line's first decoding, before the stream was steady
            first = false;
            continue;
        }
        if (const auto written = line.lastWriteBefore(message.arrived))
            ms.push_back(
                std::chrono::duration<double, std::milli>(message.arrived - *written).count());
    }
    if (ms.empty())
        return 1;
    std::printf("latency, write of the deciding character to the subscriber's message, %zu "
                "changes: median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                ms.size(), percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0));
    return 0;
}

int cost(MqttBroker& broker, int seconds)
{
    // Two that do not publish, on either side of the one that does: how far
    // they differ from each other is how far the figures can be trusted.
    PtyPair firstPty, publishingPty, secondPty;
    auto first = receiver(firstPty, {});
    auto publishing =
        receiver(publishingPty, {"--mqtt", broker.programUrl(), "--mqtt-topic", kPrefix});
    auto second = receiver(secondPty, {});
    MqttSubscriber watch(broker.watchPort(), kPrefix + "/+");
    if (!waitFor([&] { return watch.latest(kPrefix + "/port") == QByteArray("open"); }))
        return 1;
    const QByteArray telegram("\x16"
                              "F");
    PacedLine firstLine(firstPty), publishingLine(publishingPty), secondLine(secondPty);
    for (PacedLine* line : {&firstLine, &publishingLine, &secondLine})
        line->stream(telegram);
    // The lamp lit once; from then on nothing changes.
    if (!waitFor([&] { return watch.latest(kPrefix + "/device1") == QByteArray("on"); }))
        return 1;
    QTest::qWait(2000);
    const BuiltProgram* programs[]{first.get(), publishing.get(), second.get()};
    double before[3], used[3];
    for (int i = 0; i < 3; ++i)
        before[i] = cpuMs(programs[i]->pid());
    const auto start = Clock::now();
    QTest::qWait(seconds * 1000);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    for (int i = 0; i < 3; ++i)
        used[i] = (cpuMs(programs[i]->pid()) - before[i]) / elapsed;
    const double plain = (used[0] + used[2]) / 2;
    std::printf("processor while receiving, the panel unchanged, %.0f s: without MQTT %.3f and "
                "%.3f ms/s, with MQTT %.3f ms/s; with over without %.2f (the two without: "
                "%.2f)\n",
                elapsed, used[0], used[2], used[1], used[1] / plain,
                std::max(used[0], used[2]) / std::min(used[0], used[2]));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString what = arguments.value(1);
    const int seconds = arguments.value(2, "60").toInt();
    QTemporaryDir room(QStringLiteral(BENCH_ROOM "/mqtt-XXXXXX"));
    MqttBroker broker(room.filePath("broker"));
    if (!broker.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(broker.error()));
        return 1;
    }
    if (what == QLatin1String("latency"))
        return latency(broker, seconds);
    if (what == QLatin1String("cost"))
        return cost(broker, seconds);
    std::fprintf(stderr, "usage: bench_mqtt latency|cost [SECONDS]\n");
    return 2;
}
