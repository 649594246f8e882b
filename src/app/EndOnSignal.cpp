#include "EndOnSignal.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// A signal handler may do next to nothing: it writes the signal's number
// into a pipe, and the event loop reads it there. The pipe belongs to the
// process, as the handlers do.
int s_pipe[2] = {-1, -1};

void onSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &number, 1);
    errno = saved;
}

// A signal that the program was started with ignored (SIGHUP under nohup)
// is the starter's wish: it stays ignored, and is never caught.
bool startedIgnored(int signal)
{
    struct sigaction now {};
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void setHandler(void (*handler)(int), const std::array<bool, kSignals.size()>& left)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (!left[i])
            ::sigaction(kSignals[i], &action, nullptr);
}

} // namespace

EndOnSignal::EndOnSignal(QObject* parent) : QObject(parent)
{
    if (s_pipe[0] >= 0 || ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // one at a time; without a pipe the signals keep their usual effect
    m_catching = true;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        m_ignored[i] = startedIgnored(kSignals[i]);
    setHandler(onSignal, m_ignored);
}

void EndOnSignal::listen()
{
    if (!m_catching || m_notifier)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndOnSignal::takeSignal);
}

EndOnSignal::~EndOnSignal()
{
    if (!m_catching)
        return;
    // Once a signal has asked the program to end, the rest of its burst asks
    // the same, and must not kill the process on its way out; otherwise the
    // signals get their usual effect back.
    setHandler(m_asked ? SIG_IGN : SIG_DFL, m_ignored);
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void EndOnSignal::takeSignal()
{
    unsigned char number = 0;
    while (::read(s_pipe[0], &number, 1) == 1) {
        m_asked = true;
        Q_EMIT received(number);
    }
}
