#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Who holds a serial line by the conventions serial programs follow: UUCP lock
// files in the lock folder, and flock() on the device.

// The process a lock file names.
struct LockOwner {
    qint64 pid = 0;
    QString program; // written by Qt's own lock files only
    QString host;    // likewise
};

// Reads a lock file in any of its formats: the PID in ten ASCII characters
// (HDB, as minicom and lockdev write it), Qt's "PID, program, host" lines, or
// the PID as a 4-byte binary number (old UUCP). Nothing for a file that names
// no process.
std::optional<LockOwner> parseLockFile(const QByteArray& content);

// The name of the lock file that Qt Serial Port makes for a device opened
// under this name: the path without "/dev/", its slashes as underscores, after
// "LCK..", as "LCK..ttyUSB0" or "LCK..pts_3".
QString lockFileName(const QString& device);

// The names under which programs lock a device: Qt's own (the path without
// "/dev/", slashes as underscores) for the name used and for the device it
// leads to, and UUCP's (the device's last name), as "LCK..ttyUSB0".
QStringList lockFileNames(const QString& device, const QString& target);

// The process that holds an flock() on the file (device and inode numbers of
// the file system entry) in the kernel's /proc/locks table.
std::optional<qint64> flockHolder(const QByteArray& procLocks, unsigned major, unsigned minor,
                                  quint64 inode);

// What the lock folders say about a device.
struct LockFinding {
    enum class State { Free, Held, StaleKept, NotAFile };
    State state = State::Free;
    QString file;     // the lock file in question
    LockOwner owner;  // for Held; no PID for a file still being written
    int fileType = 0; // for NotAFile: what stands there (st_mode & S_IFMT)
};

// Looks for the device's lock files in these folders, under the name COM n
// gave and under the device's own; one of a live process, another user's
// too, or one still empty (its program is writing it), means the line is
// held. One left by a process that has ended, or naming this very process,
// is removed where we may (Qt Serial Port would take a live one of another
// format for stale). Nothing is read that is not a regular file, and nothing
// blocks: a FIFO, a device, a folder or a link in a lock file's place is
// reported, untouched.
LockFinding checkLockFiles(const QString& device, const QStringList& lockFolders);

// The process holding an flock() on the device, if any.
std::optional<qint64> flockHolderOf(const QString& device);
// The program's name of a live process ("minicom"); empty when unknown.
QString programOf(qint64 pid);
