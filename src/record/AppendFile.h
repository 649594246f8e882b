#pragma once

#include "RecordFailure.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <variant>

// What differs between systems in keeping the record's file: opening it for
// appending without ever blocking, kept from any program started from ours;
// holding it against a second program; writing without waiting for a slow
// reader; taking back a line that did not fit.

// What the record was opened on.
struct AppendTarget {
    enum class Kind {
        File,   // a regular file: a line goes in whole or not at all
        Stream, // a pipe, a FIFO or a terminal: a reader takes what it can
        Socket, // the journal's stream on standard output
    };
    int fd = -1;
    Kind kind = Kind::File;
    bool owned = true;     // closed with the record; standard output stays open for others
    bool readable = false; // its last byte can be read back
    int restoreFlags = -1; // standard output's own flags, to give back at the end
};

// The file that the path names, opened for appending (made 0644, less the
// umask, when missing), or why it is refused: a regular file or a FIFO that a
// program reads, never a device; never through a link that another user
// planted in a folder that everybody may write.
std::variant<AppendTarget, RecordFailure> openForAppending(const QString& path);
// Standard output as the record ("-"), as the program was started with it.
std::variant<AppendTarget, RecordFailure> openStandardOutput();
// A pipe, a FIFO or a terminal that the standard stream `fd` leads to, opened
// again for writing without waiting, so that not waiting is ours alone and
// the shell's terminal keeps its own flags; -1 where the system cannot.
int reopenWithoutWaiting(int fd);
void closeTarget(const AppendTarget& target);

// Holds the record for this program while it records, or says which program
// holds it already.
std::optional<RecordFailure> holdForRecording(const AppendTarget& target, const QString& path);

// The size of a regular file, -1 when unknown.
qint64 sizeOf(const AppendTarget& target);
// Whether a file ends with a line end; true when it is empty or cannot tell.
bool endsWithLineEnd(const AppendTarget& target);
// Takes back what was written past this size.
void cutBackTo(const AppendTarget& target, qint64 size);

// Writes what the target takes now: the bytes taken, 0 when a slow reader
// takes none yet, -1 with errno when it fails.
qint64 writeSome(const AppendTarget& target, QByteArrayView bytes);
// Waits at most this long for the target to take bytes again.
bool waitWritable(const AppendTarget& target, int timeoutMs);

// Whether the path still names the file held open (the same device and
// inode); false when it names none or another.
bool stillNamedBy(const QString& path, const AppendTarget& target);

// A reader of the record that goes away (a closed pipe) fails a write,
// which the record says; it does not end the program.
void outliveGoneReaders();
