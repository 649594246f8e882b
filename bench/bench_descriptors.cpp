// The look for other holders of the line on a machine with many open
// descriptors: other processes hold COUNT descriptors between them, and the
// real window, on a pseudo-terminal, has "Ricevi i dati" clicked.
//   QT_QPA_PLATFORM=offscreen taskset -c 13 build-bench/bin/bench_descriptors
//       [--per-process N] [COUNT...]
// COUNT defaults to 0, 27000 and 107000; each child holds as many as it may
// (RLIMIT_NOFILE raised as far as allowed), or N with --per-process. Prints
// the time from the click to the port lamp lit and the window's longest stall
// meanwhile (a 1 ms timer on the window's thread measuring its own lateness):
// for a click at once after the window starts, a second after, again after
// "Blocca", and after another program has opened and closed the line (the
// look is then made anew). Goal: lit within 200 ms at 100 k descriptors, no
// stall over 50 ms. Built with SORVANE_BUILD_BENCHMARKS.
#include "LampWidget.h"
#include "MainWindow.h"
#include "PortConfiguration.h"
#include "PtyPair.h"
#include "ReceptionWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kClicks = 7; // of each kind after the first

// How many descriptors one process may hold: the limit raised as far as the
// system lets this user.
long raiseDescriptorLimit(long wanted)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    rlimit raised{rlim_t(wanted), rlim_t(wanted)};
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
        return wanted;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    return long(limit.rlim_cur);
}

// Children that hold `count` descriptors between them, until killed.
class Holders {
public:
    Holders(long count, long perProcess)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            std::abort();
        long started = 0;
        while (started < count) {
            const long share = std::min(perProcess, count - started);
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(ready[0]);
                raiseDescriptorLimit(share + 16);
                const int base = ::open("/dev/null", O_RDONLY);
                for (long held = 1; held < share; ++held)
                    if (::dup(base) < 0)
                        break;
                const char byte = 1;
                if (::write(ready[1], &byte, 1) != 1)
                    ::_exit(1);
                for (;;)
                    ::pause();
            }
            m_children.push_back(child);
            started += share;
        }
        ::close(ready[1]);
        char byte;
        for (size_t seen = 0; seen < m_children.size();)
            if (::read(ready[0], &byte, 1) == 1)
                ++seen;
        ::close(ready[0]);
    }
    ~Holders()
    {
        for (const pid_t child : m_children)
            ::kill(child, SIGKILL);
        for (const pid_t child : m_children)
            ::waitpid(child, nullptr, 0);
    }
    size_t processes() const { return m_children.size(); }

private:
    std::vector<pid_t> m_children;
};

// The longest time the window's thread let a 1 ms timer wait beyond its time.
class StallMeter {
public:
    explicit StallMeter(QObject* context)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, context, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last - 1'000'000);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    void restart()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
    }
    double longestMs() const { return m_longest / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    std::vector<double> toLit, stalled;
};

// Clicks "Ricevi i dati", waits for the port lamp, then "Blocca".
void click(MainWindow& form, StallMeter& stalls, Figures& figures)
{
    LampWidget* lamp = form.findChild<LampWidget*>("Shape1");
    stalls.restart();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    if (!QTest::qWaitFor([lamp] { return lamp->isLit(); }, 20000))
        qFatal("the port did not open: %s", qPrintable(lamp->toolTip()));
    figures.toLit.push_back(clock.nsecsElapsed() / 1e6);
    QTest::qWait(50); // a stall just after the lamp counts as well
    figures.stalled.push_back(stalls.longestMs());
    QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
}

void print(long count, size_t processes, const char* when, const Figures& figures)
{
    std::printf("%11ld %9zu  %-44s %8.1f ms %8.1f ms %8.1f ms\n", count, processes, when,
                median(figures.toLit),
                *std::max_element(figures.toLit.begin(), figures.toLit.end()),
                *std::max_element(figures.stalled.begin(), figures.stalled.end()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    long perProcess = 0;
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--per-process" && i + 1 < argc)
            perProcess = std::atol(argv[++i]);
        else
            counts.push_back(std::atol(argv[i]));
    }
    if (counts.empty())
        counts = {0, 27'000, 107'000};
    if (perProcess <= 0) {
        // Asked of a child, so that this process keeps its own limit.
        int answer[2];
        if (::pipe(answer) != 0)
            return 1;
        if (::fork() == 0) {
            const long most = raiseDescriptorLimit(1 << 20);
            ::_exit(::write(answer[1], &most, sizeof most) == sizeof most ? 0 : 1);
        }
        if (::read(answer[0], &perProcess, sizeof perProcess) != sizeof perProcess)
            return 1;
        ::wait(nullptr);
        perProcess -= 16;
    }

    QApplication app(argc, argv);
    PtyPair pty;
    const PortConfiguration ports{.com1 = PortChoice{pty.device()}};
    StallMeter stalls(&app);

    std::printf("click of \"Ricevi i dati\" to the port lamp lit (p50, max) and the window's "
                "longest stall meanwhile\n(goal at 100 k descriptors: lit within 200 ms, no "
                "stall over 50 ms)\n");
    std::printf("%11s %9s  %-44s %11s %11s %11s\n", "descriptors", "processes", "click",
                "to lit p50", "to lit max", "stall max");
    for (const long count : counts) {
        const Holders holders(count, perProcess);
        Figures atOnce, afterASecond, again, afterAnotherOpen;
        for (int start = 0; start < 3; ++start) {
            ReceptionWindow window(ports);
            MainWindow& form = window.form();
            form.show();
            if (!QTest::qWaitForWindowExposed(&form))
                return 1;
            click(form, stalls, atOnce);
        }
        ReceptionWindow window(ports);
        MainWindow& form = window.form();
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        QTest::qWait(1000); // a user's first click
        click(form, stalls, afterASecond);
        for (int i = 0; i < kClicks; ++i)
            click(form, stalls, again);
        for (int i = 0; i < kClicks; ++i) {
            // Another program opens and closes the line: the click looks anew.
            ::close(::open(qPrintable(pty.device()), O_RDONLY | O_NOCTTY | O_NONBLOCK));
            QTest::qWait(20);
            click(form, stalls, afterAnotherOpen);
        }
        print(count, holders.processes(), "at once after start (3)", atOnce);
        print(count, holders.processes(), "a second after start (1)", afterASecond);
        print(count, holders.processes(), "again after \"Blocca\" (7)", again);
        print(count, holders.processes(), "after another program opened the line (7)",
              afterAnotherOpen);
    }
    return 0;
}
