#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// Why a line could not be opened or was lost, with what is known about it:
// enough for the window to tell the user what to do.
struct PortFailure {
    enum class Kind {
        Missing,       // no such device
        HeldByLock,    // a live process's lock file
        HeldByFlock,   // another program's flock() on the device
        HeldExclusive, // opened exclusively by another program
        HeldOpen,      // open in another program that took no lock
        NoPermission,  // the user may not read the device
        StaleLock,     // a lock file of an ended process that we may not remove
        LineLost,      // unplugged or failed while receiving
        NotSerial,     // a file, a folder, a FIFO or a device that is not a serial line
        LinkLoop,      // the name's links lead round in a loop
        TooManyFiles,  // the program or the system has too many files open
        LockNotFile,   // something other than a file in a lock file's place
        Console,       // the kernel's console
        AlsoOpened,    // a warning: another program opened the line we receive on
        InUse,         // Windows keeps the port to another program
        Other,
    };

    // What a name leads to, where it is not what was expected.
    enum class Entry { Unknown, File, Folder, Fifo, Link, Socket, Device };

    explicit PortFailure(Kind kind = Kind::Other) : kind(kind) {}

    Kind kind;
    QString device;           // the device the failure is about, as COM n named it
    QString holder;           // the holding program, when known
    qint64 holderPid = 0;     // and its PID; 0 when we may not see it
    QString lockFile;         // HeldByLock, StaleLock, LockNotFile
    Entry entry = Entry::Unknown; // NotSerial, LockNotFile: what stands there
    QString console;              // Console: the kernel's name for the line (ttyS0)
    QString group;            // NoPermission: the device's group
    QString user;             // NoPermission: who runs the program
    bool isOwner = false;     // NoPermission: the user owns the device
    bool inGroup = false;     // NoPermission: the user is in its group already
    bool groupMayRead = true; // NoPermission: the group's members may read it
    QStringList machinePorts; // Missing: the serial ports this machine has
    int systemError = 0;      // errno, when the system gave one
    int portError = 0;        // the serial port's own error kind (QSerialPort::SerialPortError)
};

Q_DECLARE_METATYPE(PortFailure)
