#pragma once

#include <QString>
#include <QStringList>

// Why the line could not be opened or was lost, as the user is told it.
struct PortFailure {
    enum class Kind {
        Missing,      // no such device
        HeldByLock,   // a live process's lock file
        HeldByFlock,  // another program's flock() on the device
        HeldOpen,     // opened exclusively by another program
        NoPermission, // the user may not read the device
        StaleLock,    // a lock file of an ended process that we may not remove
        LineLost,     // unplugged or failed while receiving
        Other,
    };

    explicit PortFailure(Kind kind = Kind::Other) : kind(kind) {}

    Kind kind;
    QString holder;           // the holding program, when known
    qint64 holderPid = 0;     // and its PID
    QString lockFile;         // HeldByLock, StaleLock
    QString group;            // NoPermission: the device's group
    QString user;             // NoPermission: who runs the program
    bool isOwner = false;     // NoPermission: the user owns the device
    bool inGroup = false;     // NoPermission: the user is in its group already
    QStringList machinePorts; // Missing: the serial ports this machine has
    int systemError = 0;      // Other: errno, when the system gave one
    int portError = 0;        // Other: the serial port's own error kind otherwise
};

// The reason in Italian, with what the user can do about it.
QString failureText(const PortFailure& failure);
