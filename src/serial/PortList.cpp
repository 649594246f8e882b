/*
 * Puts the machine's serial ports in COM order and resolves a COM number to a device path.
 * portRecords() turns the system's raw list into records with a kind and a socket. inComOrder()
 * filters and sorts such records, and comDevice() picks the n-th of them unless a device was
 * chosen. The functions keep no state: the port list comes in as an argument, and only links are
 * looked up on disk.
 */
#include "PortList.h"

#include "DeviceNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

PortRecord::Kind kindOf(const QString& name)
{
    if (name.startsWith(QLatin1String("ttyS")))
        return PortRecord::Kind::BuiltIn;
    if (name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM")))
        return PortRecord::Kind::Adapter;
    return PortRecord::Kind::Other;
}

// Orders "ttyS2" before "ttyS10", and "pci-0000:00:14.0-usb-0:2:1.0" by its
// numbers as well.
bool naturalLess(const QString& a, const QString& b)
{
    // Both names are walked in step, and a run of digits is compared as one number: "ttyS2" and
    // "ttyS10" agree up to "ttyS", then 2 < 10 decides, where plain text order would put "1"
    // before "2".
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            const qulonglong na = a.sliced(i, ei - i).toULongLong();
            const qulonglong nb = b.sliced(j, ej - j).toULongLong();
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name is used up here. The one with less left comes first, and equal names give false, as
    // std::stable_sort requires of its comparison.
    return a.size() - i < b.size() - j;
}

QString sortKey(const PortRecord& port)
{
    if (port.kind == PortRecord::Kind::Adapter && !port.place.isEmpty())
        return port.place;
    return port.name;
}

} // namespace

QList<PortRecord> inComOrder(QList<PortRecord> ports)
{
    ports.removeIf([](const PortRecord& port) { return port.kind == PortRecord::Kind::Other; });
    std::stable_sort(ports.begin(), ports.end(), [](const PortRecord& a, const PortRecord& b) {
        // Only two kinds are left after the removal above, so where they differ the built-in port
        // goes first.
        if (a.kind != b.kind)
            return a.kind == PortRecord::Kind::BuiltIn;
        return naturalLess(sortKey(a), sortKey(b));
    });
    return ports;
}

QString comDevice(int port, const QList<PortRecord>& ports, const QString& chosen)
{
    if (!chosen.isEmpty())
        return chosen;
    const QList<PortRecord> ordered = inComOrder(ports);
    if (port >= 1 && port <= ordered.size())
        return ordered[port - 1].path;
    // COM numbers start at 1 and the device names at 0, so COM 2 becomes /dev/ttyS1.
    return QStringLiteral("/dev/ttyS") + QString::number(port - 1);
}

std::optional<PortRecord> recordOf(const QString& device, const QList<PortRecord>& ports)
{
    const QString target = realDevicePath(device);
    for (const PortRecord& port : ports)
        if (port.path == device || port.path == target)
            return port;
    return std::nullopt;
}

QList<PortRecord> portRecords(const QList<ListedPort>& listed, const QString& root)
{
    // The socket of each adapter, where udev names it: the links lead to the
    // devices by relative paths, so that they hold under any root.
    const QDir byPath(QDir(root).filePath(QStringLiteral("dev/serial/by-path")));
    QList<std::pair<QString, QString>> places; // device, place
    // The links lead to devices, which are no regular files, so QDir::System is needed for them to
    // be listed.
    for (const QFileInfo& link : byPath.entryInfoList(QDir::System | QDir::Files))
        places.emplaceBack(realDevicePath(link.filePath()), link.fileName());

    QList<PortRecord> ports;
    for (const ListedPort& entry : listed) {
        PortRecord port{entry.name, entry.path, kindOf(entry.name), {}, entry.description};
        // The leading slash is dropped because QDir::filePath() returns an absolute path
        // unchanged, which would leave `root`.
        const QString device = realDevicePath(QDir(root).filePath(entry.path.mid(1)));
        for (const auto& [target, place] : places)
            if (target == device)
                port.place = place;
        ports.append(port);
    }
    return ports;
}

QString describedPath(const QString& path, const QString& description)
{
    return description.isEmpty() ? path : path + QStringLiteral(" - ") + description;
}
