#pragma once

#include "PortFailure.h"

#include <QSerialPort>
#include <QString>

#include <optional>

// The checks around one opening of a device, so that one line has one
// reader: another program's lock file, exclusive open or flock() keeps us
// out, and our flock() keeps others out while the port is open.
class LineGuard {
public:
    explicit LineGuard(QString device) : m_device(std::move(device)) {}
    ~LineGuard();
    LineGuard(const LineGuard&) = delete;
    LineGuard& operator=(const LineGuard&) = delete;

    // Before the port opens: the device is there, may be read, and nobody
    // holds it. The device stays open here until the guard ends, so that the
    // line is not hung up between this look and the port's own opening.
    std::optional<PortFailure> checkBefore();
    // Once the port is open: takes the line with an exclusive flock() on its
    // descriptor, held for as long as the port stays open.
    std::optional<PortFailure> takeLine(QSerialPort& port);
    // Why the port's own opening failed after the checks had passed.
    PortFailure openFailure(QSerialPort::SerialPortError error) const;

private:
    PortFailure failureFromErrno(int error) const;

    QString m_device;
    int m_probe = -1;
};

// A failure for a device that is not there, naming the machine's ports.
PortFailure missingDevice();
