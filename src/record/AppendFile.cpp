/*
 * Opens a file for appending, tests a descriptor and ignores SIGPIPE, through POSIX calls.
 */
#include "AppendFile.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>

int openForAppending(const QString& path)
{
    int fd = -1;
    // A signal can interrupt open(); EINTR means try again, other errors stand.
    do
        fd = ::open(QFile::encodeName(path).constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool isOpenDescriptor(int fd)
{
    return ::fcntl(fd, F_GETFL) >= 0;
}

void outliveGoneReaders()
{
    std::signal(SIGPIPE, SIG_IGN);
}
