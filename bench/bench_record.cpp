// The cost of the record while the panel does not change: one receive cycle
// that reads a waiting telegram, with and without the recorder in front of
// the view, and, for comparison, with a change (one line written) at every
// decoding.
//   bench_record               nanoseconds per cycle, each way
//   bench_record WAY CYCLES    runs that many cycles one way, for callgrind
#include "AbstractSerialComponent.h"
#include "ReceptionController.h"
#include "RecordFile.h"
#include "RecordWriter.h"
#include "Recorder.h"
#include "TextOnlyView.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A port that always has a telegram waiting: the same command, or F and P
// in turn.
class SteadyPort : public AbstractSerialComponent {
public:
    explicit SteadyPort(bool changing) : m_changing(changing) {}

    bool setCommPort(int) override { return true; }
    void setSettings(const SerialSettings&) override {}
    void setInputLen(int) override {}
    bool portOpen() const override { return true; }
    void setPortOpen(bool) override {}
    int inBufferCount() const override { return 2; }
    QString input() override
    {
        // A decoding comes every 9th chunk: an odd count, so the commands it
        // finds alternate when the chunks do.
        m_odd = m_changing && !m_odd;
        return m_odd ? QStringLiteral("\x16P")
                     : QStringLiteral("\x16"
                                      "F");
    }

private:
    bool m_changing = false;
    bool m_odd = false;
};

enum class Way { Bare, Recording, RecordingChanges };

constexpr struct {
    Way way;
    const char* name;
    const char* what;
} kWays[] = {
    {Way::Bare, "bare", "no record"},
    {Way::Recording, "recording", "record, panel unchanged"},
    {Way::RecordingChanges, "changes", "record, a line every decoding"},
};

// Reception on the steady port, its view behind a recorder or not.
struct Bench {
    explicit Bench(Way way) : port(way == Way::RecordingChanges)
    {
        if (way != Way::Bare) {
            // A record is a file, never a device such as /dev/null.
            writer = std::make_unique<RecordWriter>(std::get<RecordFile>(
                RecordFile::open(folder.filePath(QStringLiteral("record.csv")), {})));
            recorder = std::make_unique<Recorder>(
                *writer,
                Recorder::Sources{[] { return QDateTime::currentDateTime(); }, [] { return 1; },
                                  [](const PortReason&) { return QString(); }});
            recorder->showOn(view);
        }
        loop = std::make_unique<ReceptionController>(
            port, recorder ? static_cast<ReceptionView&>(*recorder) : view);
        loop->start();
        run(1000); // the text at its bound, the first line written
    }
    void run(long cycles)
    {
        for (long n = 0; n < cycles; ++n)
            loop->cycle();
    }

    SteadyPort port;
    TextOnlyView view;
    QTemporaryDir folder;
    std::unique_ptr<RecordWriter> writer;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<ReceptionController> loop;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3) {
        for (const auto& way : kWays)
            if (std::strcmp(argv[1], way.name) == 0) {
                Bench(way.way).run(std::atol(argv[2]));
                return 0;
            }
        std::fprintf(stderr, "usage: bench_record [bare|recording|changes CYCLES]\n");
        return 2;
    }
    std::printf("%-32s %s\n", "way", "ns per cycle");
    constexpr long kTimed = 2'000'000;
    for (const auto& way : kWays) {
        Bench bench(way.way);
        const auto begin = std::chrono::steady_clock::now();
        bench.run(kTimed);
        const auto elapsed = std::chrono::steady_clock::now() - begin;
        std::printf("%-32s %.1f\n", way.what,
                    std::chrono::duration<double, std::nano>(elapsed).count() / kTimed);
    }
    return 0;
}
