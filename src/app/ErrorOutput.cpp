#include "ErrorOutput.h"

#include "AppendFile.h"

#include <csignal>
#include <ctime>

#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Standard error as it was opened for the messages.
struct Output {
    AppendTarget target{STDERR_FILENO, AppendTarget::Kind::Stream, false};
    bool askFirst = false; // shared with the starter, so it may block
    quint64 device = 0, inode = 0;
};

Output s_output;

// A file takes what it is given, and the journal's socket is written without
// waiting. A pipe, a FIFO or a terminal is opened again without waiting.
// Followed when standard error is made another (a test's capture).
void follow(Output& output)
{
    struct stat status {};
    const bool open = ::fstat(STDERR_FILENO, &status) == 0;
    if (open && output.device != 0 && quint64(status.st_dev) == output.device &&
        quint64(status.st_ino) == output.inode)
        return;
    closeTarget(output.target);
    output = Output{};
    if (!open)
        return; // closed: its writes fail, and nothing waits
    output.device = quint64(status.st_dev);
    output.inode = quint64(status.st_ino);
    if (S_ISREG(status.st_mode)) {
        output.target.kind = AppendTarget::Kind::File;
    } else if (S_ISSOCK(status.st_mode)) {
        output.target.kind = AppendTarget::Kind::Socket;
    } else if (const int again = reopenWithoutWaiting(STDERR_FILENO); again >= 0) {
        output.target.fd = again;
        output.target.owned = true;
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
        pollfd watched{output.target.fd, POLLOUT, 0};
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
    qint64 written = 0;
    while (done < bytes.size() && (written = writeSome(output.target, bytes.sliced(done))) > 0)
        done += written;
    const timespec none{};
    sigtimedwait(&brokenPipe, nullptr, &none);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return done == bytes.size();
}
