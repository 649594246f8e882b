#pragma once

#include <QString>
#include <QStringList>

// Where the machine keeps what the line's safety reads: the lock folders
// where serial programs leave their lock files, and the root under which the
// kernel lists its consoles (proc/consoles, sys/class/tty/console/active).
// Tests point both at trees of their own.
struct LinePlaces {
    QStringList lockFolders = machineLockFolders();
    QString consoleRoot = QStringLiteral("/");

    // The lock folder, and the others where Qt Serial Port puts its lock file
    // when that one is not writable.
    static QStringList machineLockFolders()
    {
        return {QStringLiteral("/run/lock"),
                QStringLiteral("/var/lock"),
                QStringLiteral("/etc/locks"),
                QStringLiteral("/var/spool/locks"),
                QStringLiteral("/var/spool/uucp"),
                QStringLiteral("/var/lock/lockdev"),
                QStringLiteral("/tmp"),
                QStringLiteral("/var/tmp")};
    }
};
