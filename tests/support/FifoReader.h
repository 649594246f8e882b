#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO in a test's folder and the program that reads it, played by the
// test: it may read, stop reading (the pipe fills), or go away.
class FifoReader {
public:
    explicit FifoReader(const QString& path) : m_path(path)
    {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
            m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~FifoReader() { close(); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool isValid() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    // The pipe holds at most this many bytes (rounded up to a page).
    bool holdAtMost(int bytes) { return ::fcntl(m_fd, F_SETPIPE_SZ, bytes) >= bytes; }
    // Fills what room the pipe has left, from a writer of the test's own, as
    // a reader that stopped reading leaves it: a writer must wait.
    bool fill()
    {
        const int writer =
            ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0)
            return false;
        // Whole pages first, then byte by byte what room is left.
        const QByteArray junk(4096, '#');
        while (::write(writer, junk.constData(), size_t(junk.size())) > 0) {
        }
        while (errno == EAGAIN && ::write(writer, junk.constData(), 1) > 0) {
        }
        const bool full = errno == EAGAIN;
        ::close(writer);
        return full;
    }
    // What has come since the last read.
    QByteArray read()
    {
        QByteArray got;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
            got.append(buffer, n);
        return got;
    }
    // The reader goes away.
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    QString m_path;
    int m_fd = -1;
};
