// Cost of one receive cycle that reads a waiting chunk, after 1 thousand to
// 10 million characters have been received. The received text is bounded, so
// the cost per chunk must stay flat however long reception has run.
#include "AbstractSerialComponent.h"
#include "ReceptionController.h"
#include "TextOnlyView.h"

#include <QString>

#include <chrono>
#include <cstdio>

namespace {

// A port that always has one character waiting.
class SteadyPort : public AbstractSerialComponent {
public:
    bool setCommPort(int) override { return true; }
    void setSettings(const SerialSettings&) override {}
    void setInputLen(int) override {}
    bool portOpen() const override { return true; }
    void setPortOpen(bool) override {}
    int inBufferCount() const override { return 1; }
    QString input() override
    {
        static constexpr char16_t kLine[] = u"\026F\026Pxyz\026Z\026d"; // \026: SYN
        m_next = (m_next + 1) % (std::size(kLine) - 1);
        return QString(QChar(kLine[m_next]));
    }

private:
    size_t m_next = 0;
};

} // namespace

int main()
{
    std::printf("%-14s %-12s %s\n", "received", "chunks timed", "ns per chunk");
    for (long long volume = 1'000; volume <= 10'000'000; volume *= 10) {
        SteadyPort port;
        TextOnlyView view;
        ReceptionController loop(port, view);
        loop.start();
        for (long long n = 0; n < volume; ++n)
            loop.cycle();

        constexpr int kTimed = 200'000;
        const auto begin = std::chrono::steady_clock::now();
        for (int n = 0; n < kTimed; ++n)
            loop.cycle();
        const auto elapsed = std::chrono::steady_clock::now() - begin;
        const double ns = std::chrono::duration<double, std::nano>(elapsed).count() / kTimed;
        std::printf("%-14lld %-12d %.0f\n", volume, kTimed, ns);
    }
    return 0;
}
