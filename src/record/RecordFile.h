#pragma once

#include "RecordFailure.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// The file the record goes to, held open while the program runs and only
// ever appended to: a line reaches the system whole, with one write, before
// the program goes on, so an abrupt end loses at most the line being written.
// Nothing is kept in between.
class RecordFile {
public:
    // Opens the file for appending, making it (0644, less the umask) when it
    // is missing; "-" is standard output. The header goes in first when the
    // file is new: a regular file that holds nothing.
    static std::variant<RecordFile, RecordFailure> open(const QString& path,
                                                        const QByteArray& header);

    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    const QString& path() const { return m_path; }
    // One write of the whole line; on failure, why.
    std::optional<RecordFailure> write(const QByteArray& line);

private:
    RecordFile(QString path, int fd, bool owned) : m_path(std::move(path)), m_fd(fd), m_owned(owned)
    {
    }
    void close();

    QString m_path;
    int m_fd = -1;
    bool m_owned = false; // standard output stays open for others
};
