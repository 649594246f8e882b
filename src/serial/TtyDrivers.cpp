/*
 * Finds whether a device number falls into a range of the kernel's list of terminal drivers,
 * keeping "no" apart from "the list cannot tell".
 */
#include "TtyDrivers.h"

#include <QFile>

std::optional<bool> isTerminalNumber(const QByteArray& drivers, unsigned major, unsigned minor)
{
    bool listed = false;
    for (const QByteArray& line : drivers.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4)
            continue;
        bool ok = false;
        const unsigned driverMajor = fields[2].toUInt(&ok);
        if (!ok)
            continue;
        // One line with a readable major number is enough for the list to count as an answer.
        listed = true;
        const QList<QByteArray> range = fields[3].split('-');
        bool firstOk = false, lastOk = false;
        const unsigned first = range[0].toUInt(&firstOk);
        // "64-95" holds the minors 64 to 95, both ends included; a lone "0" is a range of one.
        const unsigned last = range.size() > 1 ? range[1].toUInt(&lastOk) : first;
        if (range.size() == 1)
            lastOk = firstOk;
        if (driverMajor == major && firstOk && lastOk && minor >= first && minor <= last)
            return true;
    }
    if (!listed)
        return std::nullopt;
    return false;
}

std::optional<bool> isTerminalDevice(unsigned major, unsigned minor)
{
    QFile drivers(QStringLiteral("/proc/tty/drivers"));
    if (!drivers.open(QIODevice::ReadOnly))
        return std::nullopt;
    return isTerminalNumber(drivers.read(1 << 20), major, minor);
}
