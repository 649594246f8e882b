#pragma once

#include "HeldLine.h"
#include "LinePlaces.h"
#include "PortFailure.h"
#include "SerialLine.h"

#include <QString>

#include <optional>

// The checks around one opening of a device that Qt Serial Port leaves to
// us, so that one line has one reader, made before the port touches the
// line: the kernel's console, a name that is no serial line, another
// program's flock() or lock file of any format keep us out, and our own
// exclusive flock() keeps others out while the port is open. The port opens
// the device's real path, so that its own lock file carries the device's name.
class LineGuard {
public:
    // `name` as COM n gives it (perhaps a link), `device` the device it leads to.
    LineGuard(QString name, QString device, LinePlaces places)
        : m_name(std::move(name)), m_device(std::move(device)), m_places(std::move(places))
    {
    }

    // What can be known of the line without opening it, since an open is
    // seen by the program that holds it: the kernel's console, a name that
    // is no serial line or that the user may not read, another program's
    // lock file or flock(). Stale lock files go.
    std::optional<PortFailure> check() const;

    // What taking the line gave: the line held, or why not.
    struct Claim {
        HeldLine line;
        std::optional<PortFailure> failure;
    };
    // Takes the line without changing it, once nothing is known to hold it:
    // our descriptor and exclusive flock() on it.
    Claim take() const;
    // The program with the line open in this other process, if one is seen.
    static PortFailure::Holder holderOf(std::optional<qint64> pid);
    // Why the port's own opening failed.
    PortFailure openFailure(const SerialLine::OpenError& error) const;

private:
    QString m_name;
    QString m_device;
    LinePlaces m_places;
};
