#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <utility>
#include <variant>

// The ways a line can fail, each with only what is known about it. Outside
// PortFailure, so that their defaults are known where PortFailure uses them.
namespace failures {

// The serial port's own kind of error, numbered as Qt Serial Port numbers
// its errors, for a failure that none of the ways below explains.
enum class PortError {
    None = 0,
    DeviceNotFound = 1,
    Permission = 2,
    Open = 3,
    Write = 4,
    Read = 5,
    Resource = 6,
    UnsupportedOperation = 7,
    Unknown = 8,
    Timeout = 9,
    NotOpen = 10,
};

// What a name leads to, where it is not what was expected.
enum class Entry { Unknown, File, Folder, Fifo, Link, Socket, Device };

// The program holding the line, when known.
struct Holder {
    QString program; // empty when we may not see it
    qint64 pid = 0;  // 0 when we may not see it
};

struct Missing {
    QStringList machinePorts; // the serial ports this machine has
    int port = 1;             // the COM that stands for the device
};

struct HeldByLock {
    Holder holder;
    QString lockFile;
};

struct HeldByFlock {
    Holder holder;
};

struct HeldExclusive {
    Holder holder;
};

struct HeldOpen {
    Holder holder;
};

struct NoPermission {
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
    QString lockFile;
};

struct LineLost {};

struct NotSerial {
    Entry entry = Entry::Unknown; // what stands there
};

struct LinkLoop {};

struct NameTooLong {}; // longer than the system allows a name

struct TooManyFiles {};

struct LockNotFile {
    QString lockFile;
    Entry entry = Entry::Unknown; // what stands there
};

struct Console {
    QString name; // the kernel's name for the line (ttyS0)
};

struct InUse {};

struct Other {
    int systemError = 0; // errno, when the system gave one
    PortError portError = PortError::None;
};

using What =
    std::variant<Missing, HeldByLock, HeldByFlock, HeldExclusive, HeldOpen, NoPermission, StaleLock,
                 LineLost, NotSerial, LinkLoop, NameTooLong, TooManyFiles, LockNotFile, Console, InUse,
                 Other>;

// One of the ways above.
template <class Failure>
concept Way = std::is_constructible_v<What, Failure>;

} // namespace failures

// Why a line could not be opened or was lost, with what is known about it:
// enough for the window to tell the user what to do. The port is closed.
struct PortFailure {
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
    using InUse = failures::InUse;
    using Other = failures::Other;
    using PortError = failures::PortError;
    using What = failures::What;

    // For Qt's signals and variants, which copy into a default one: the
    // port's unexplained error.
    PortFailure() = default;
    // Any one way of failing is a failure, its device told where it is known.
    template <failures::Way Failure>
    PortFailure(Failure failure, QString device = {})
        : device(std::move(device)), what(std::move(failure))
    {
    }

    QString device; // the device the failure is about, as COM n named it
    What what = Other{};

    // Whether it is this way of failing; the way is the alternative alone.
    template <failures::Way Failure> bool is() const
    {
        return std::holds_alternative<Failure>(what);
    }
};

Q_DECLARE_METATYPE(PortFailure)
