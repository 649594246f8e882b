#pragma once

#include <QMetaType>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <utility>
#include <variant>

// The ways a line can fail, each with only what is known about it. Outside
// PortFailure, so that their defaults are known where PortFailure uses them.
namespace failures {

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
    NameTooLong,   // longer than the system allows a name
    TooManyFiles,  // the program or the system has too many files open
    LockNotFile,   // something other than a file in a lock file's place
    Console,       // the kernel's console
    AlsoOpened,    // a warning: another program opened the line we receive on
    InUse,         // Windows keeps the port to another program
    Other,
};

// What a name leads to, where it is not what was expected.
enum class Entry { Unknown, File, Folder, Fifo, Link, Socket, Device };

// The program holding the line, when known.
struct Holder {
    QString program; // empty when we may not see it
    qint64 pid = 0;  // 0 when we may not see it
};

struct Missing {
    static constexpr Kind kind = Kind::Missing;
    QStringList machinePorts; // the serial ports this machine has
    int port = 1;             // the COM that stands for the device
};

struct HeldByLock {
    static constexpr Kind kind = Kind::HeldByLock;
    Holder holder;
    QString lockFile;
};

struct HeldByFlock {
    static constexpr Kind kind = Kind::HeldByFlock;
    Holder holder;
};

struct HeldExclusive {
    static constexpr Kind kind = Kind::HeldExclusive;
    Holder holder;
};

struct HeldOpen {
    static constexpr Kind kind = Kind::HeldOpen;
    Holder holder;
};

struct NoPermission {
    static constexpr Kind kind = Kind::NoPermission;
    QString user;             // who runs the program
    QString group;            // the device's group
    QString file;             // the device itself, as a command names it (/dev/ttyUSB0)
    bool isOwner = false;     // the user owns the device
    bool inGroup = false;     // the user is in its group already
    bool groupMayRead = true; // the group's members may read it
    // The group is one that serial lines are given to (dialout, uucp ...);
    // joining any other group may give far more than a line.
    bool serialGroup = false;
    QString lineGroup = QStringLiteral("dialout"); // this machine's group for serial lines
    bool inLineGroup = false;                      // the user is in it already
};

struct StaleLock {
    static constexpr Kind kind = Kind::StaleLock;
    QString lockFile;
};

struct LineLost {
    static constexpr Kind kind = Kind::LineLost;
};

struct NotSerial {
    static constexpr Kind kind = Kind::NotSerial;
    Entry entry = Entry::Unknown; // what stands there
};

struct LinkLoop {
    static constexpr Kind kind = Kind::LinkLoop;
};

struct NameTooLong {
    static constexpr Kind kind = Kind::NameTooLong;
};

struct TooManyFiles {
    static constexpr Kind kind = Kind::TooManyFiles;
};

struct LockNotFile {
    static constexpr Kind kind = Kind::LockNotFile;
    QString lockFile;
    Entry entry = Entry::Unknown; // what stands there
};

struct Console {
    static constexpr Kind kind = Kind::Console;
    QString name; // the kernel's name for the line (ttyS0)
};

struct AlsoOpened {
    static constexpr Kind kind = Kind::AlsoOpened;
    Holder holder;
};

struct InUse {
    static constexpr Kind kind = Kind::InUse;
};

struct Other {
    static constexpr Kind kind = Kind::Other;
    int systemError = 0; // errno, when the system gave one
    QSerialPort::SerialPortError portError = QSerialPort::NoError;
};

using What = std::variant<Missing, HeldByLock, HeldByFlock, HeldExclusive, HeldOpen, NoPermission,
                          StaleLock, LineLost, NotSerial, LinkLoop, NameTooLong, TooManyFiles,
                          LockNotFile, Console, AlsoOpened, InUse, Other>;

// One of the ways above.
template <class Failure>
concept Way = std::is_constructible_v<What, Failure>;

} // namespace failures

// Why a line could not be opened or was lost, with what is known about it:
// enough for the window to tell the user what to do.
struct PortFailure {
    using Kind = failures::Kind;
    using Entry = failures::Entry;
    using Holder = failures::Holder;
    using Missing = failures::Missing;
    using HeldByLock = failures::HeldByLock;
    using HeldByFlock = failures::HeldByFlock;
    using HeldExclusive = failures::HeldExclusive;
    using HeldOpen = failures::HeldOpen;
    using NoPermission = failures::NoPermission;
    using StaleLock = failures::StaleLock;
    using LineLost = failures::LineLost;
    using NotSerial = failures::NotSerial;
    using LinkLoop = failures::LinkLoop;
    using NameTooLong = failures::NameTooLong;
    using TooManyFiles = failures::TooManyFiles;
    using LockNotFile = failures::LockNotFile;
    using Console = failures::Console;
    using AlsoOpened = failures::AlsoOpened;
    using InUse = failures::InUse;
    using Other = failures::Other;
    using What = failures::What;

    PortFailure() = default;
    // Any one way of failing is a failure, its device told where it is known.
    template <failures::Way Failure>
    PortFailure(Failure failure, QString device = {})
        : device(std::move(device)), what(std::move(failure))
    {
    }

    QString device; // the device the failure is about, as COM n named it
    What what = Other{};

    Kind kind() const
    {
        return std::visit([](const auto& failure) { return failure.kind; }, what);
    }
};

Q_DECLARE_METATYPE(PortFailure)
