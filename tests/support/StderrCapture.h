/*
 * Points the standard error descriptor at a temporary file and puts the old one back at the end,
 * so writes that bypass stdio are caught too. Without a temporary file nothing is redirected and
 * text() is empty.
 */
#pragma once

#include <QString>

#include <cstdio>
#include <unistd.h>

// Catches what the program writes on its standard error output while it
// lives, as a user's terminal would show it.
class StderrCapture {
public:
    StderrCapture()
    {
        // Text buffered earlier still goes to the old output.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        if (m_file)
            ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        if (m_file)
            std::fclose(m_file);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QString text() const
    {
        std::fflush(stderr);
        if (!m_file)
            return {};
        QByteArray bytes;
        char buffer[4096];
        for (off_t at = 0;;) {
            // pread leaves alone the file offset that the redirected descriptor shares, so later
            // output still lands at the end.
            const ssize_t n = ::pread(::fileno(m_file), buffer, sizeof buffer, at);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
            at += n;
        }
        return QString::fromLocal8Bit(bytes);
    }

private:
    std::FILE* m_file = std::tmpfile();
    int m_saved = -1;
};
