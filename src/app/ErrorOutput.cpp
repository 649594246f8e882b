#include "ErrorOutput.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Standard error as it was opened for the messages.
struct Output {
    int fd = -1;
    bool owned = false;    // opened again, ours to close
    bool socket = false;   // the journal's stream
    bool askFirst = false; // shared with the starter, so it may block
    quint64 device = 0, inode = 0;
};

Output s_output;

// A file takes what it is given, and the journal's socket is written without
// waiting. A pipe, a FIFO or a terminal is opened again through /proc, so that
// not waiting is ours alone and the shell's terminal keeps its own flags.
// Followed when standard error is made another (a test's capture).
void follow(Output& output)
{
    struct stat status {};
    const bool open = ::fstat(STDERR_FILENO, &status) == 0;
    if (open && output.fd >= 0 && quint64(status.st_dev) == output.device &&
        quint64(status.st_ino) == output.inode)
        return;
    if (output.owned)
        ::close(output.fd);
    output = Output{STDERR_FILENO};
    if (!open)
        return; // closed: its writes fail, and nothing waits
    output.device = quint64(status.st_dev);
    output.inode = quint64(status.st_ino);
    if (S_ISREG(status.st_mode))
        return;
    if (S_ISSOCK(status.st_mode)) {
        output.socket = true;
        return;
    }
    int again = -1;
    do
        again = ::open("/proc/self/fd/2", O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (again < 0 && errno == EINTR);
    if (again >= 0) {
        output.fd = again;
        output.owned = true;
    } else {
        output.askFirst = true; // without /proc
    }
}

} // namespace

bool writeToStandardError(QByteArrayView bytes)
{
    Output& output = s_output;
    follow(output);
    if (output.askFirst) {
        pollfd watched{output.fd, POLLOUT, 0};
        if (::poll(&watched, 1, 0) != 1 || !(watched.revents & POLLOUT))
            return false;
    }
    // A pipe whose reader is gone answers with SIGPIPE, which would end the
    // program: held back on this thread for the write, and taken if it came.
    sigset_t brokenPipe, before;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const char* from = bytes.data() + done;
        const size_t left = size_t(bytes.size() - done);
        const ssize_t written = output.socket
                                    ? ::send(output.fd, from, left, MSG_DONTWAIT | MSG_NOSIGNAL)
                                    : ::write(output.fd, from, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written < 0 && errno == EPIPE && !output.socket) {
                const timespec none{};
                sigtimedwait(&brokenPipe, nullptr, &none);
            }
            break;
        }
        done += written;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return done == bytes.size();
}
