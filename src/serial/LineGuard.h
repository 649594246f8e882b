#pragma once

#include "PortFailure.h"
#include "SerialLine.h"

#include <QString>

#include <optional>

// The checks around one opening of a device that Qt Serial Port leaves to
// us, so that one line has one reader: another program's lock file of any
// format, flock() or open descriptor keeps us out, and our exclusive flock()
// keeps others out while the port is open. The port opens the device's real
// path, so that its own lock file carries the device's name.
class LineGuard {
public:
    // `name` as COM n gives it (perhaps a link), `device` the device it leads to.
    LineGuard(QString name, QString device) : m_name(std::move(name)), m_device(std::move(device))
    {
    }

    // Before the port opens: nobody holds a lock file for the device under
    // either name. Stale lock files go.
    std::optional<PortFailure> refuseIfLocked() const;
    // Once the port is open on this descriptor: takes the line with an
    // exclusive flock(), held for as long as the descriptor stays open, and
    // finds nobody else with the device open.
    std::optional<PortFailure> takeLine(qintptr handle) const;
    // Why the port's own opening failed.
    PortFailure openFailure(const SerialLine::OpenError& error) const;

private:
    QString m_name;
    QString m_device;
};

// A failure for a device that is not there, naming the machine's ports.
PortFailure missingDevice();
