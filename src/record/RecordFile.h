#pragma once

#include "AppendFile.h"
#include "RecordFailure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <variant>

// The file the record goes to, held open and held for this program alone
// while it records, and only ever appended to. A regular file takes a line
// whole or not at all: a line that does not fit (a full disk) is taken back,
// so the file holds whole lines only. A pipe, a FIFO or a terminal takes what
// its reader can take now, and never makes the program wait.
class RecordFile {
public:
    // Opens the file for appending, making it (0644, less the umask) when it
    // is missing; "-" is standard output. The header goes in first when the
    // file is new: a regular file that holds nothing once it is ours. A file
    // whose last line was cut short gets its line end before the first new
    // line.
    static std::variant<RecordFile, RecordFailure> open(const QString& path,
                                                        const QByteArray& header);

    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    const QString& path() const { return m_path; }
    // Writes of these bytes of a line what the file takes now: the number of
    // bytes taken (0: its reader takes none yet), or why it failed.
    std::variant<qsizetype, RecordFailure> write(QByteArrayView bytes);
    // Waits at most this long for a slow reader to take bytes again.
    bool waitWritable(int timeoutMs) const;
    // The descriptor to watch for a slow reader; -1 for a regular file.
    int streamDescriptor() const;

    // A file that the command line named and that was deleted or replaced
    // (log rotation): opened again by its path, a new one with its header.
    // Nothing when the path still names the file held; Replaced when it was
    // opened again; Write when it could not be.
    std::optional<RecordFailure> followPath();

private:
    RecordFile(QString path, QByteArray header, AppendTarget target)
        : m_path(std::move(path)), m_header(std::move(header)), m_target(target)
    {
    }
    static std::variant<RecordFile, RecordFailure>
    open(const QString& path, const QByteArray& header, RecordFailure::Stage stage);
    std::optional<int> writeWhole(QByteArrayView bytes);
    void close();

    QString m_path;
    QByteArray m_header;
    AppendTarget m_target;
    bool m_lineEndOwed = false; // the file ended inside a line when it was opened
};
