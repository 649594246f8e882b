/*
 * Gathers console names from two kernel files under the given root and matches a device against
 * them by its name under /dev. A file that cannot be opened adds no names; with neither readable
 * the list is empty and no device counts as a console.
 */
#include "KernelConsole.h"

#include "DeviceNames.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

} // namespace

QStringList kernelConsoles(const QString& root)
{
    const QDir base(root);
    QStringList names;
    // "ttyS0                -W- (EC p a)    4:64": the name first.
    for (const QByteArray& line :
         contentOf(base.filePath(QStringLiteral("proc/consoles"))).split('\n'))
        if (const QByteArray name = line.simplified().split(' ').value(0); !name.isEmpty())
            names << QString::fromLocal8Bit(name);
    // "tty0 ttyS0": the consoles in use, the last one being /dev/console.
    const QByteArray active =
        contentOf(base.filePath(QStringLiteral("sys/class/tty/console/active"))).simplified();
    for (const QByteArray& name : active.split(' '))
        if (!name.isEmpty())
            names << QString::fromLocal8Bit(name);
    names.removeDuplicates();
    return names;
}

QString consoleNameOf(const QString& device, const QStringList& consoles)
{
    // The name as given is tried first, then the device it leads to: /dev/serial/by-path/x gives
    // "serial/by-path/x", which is not in the list, and then perhaps "ttyS0", which is.
    for (const QString& path : {device, realDevicePath(device)}) {
        if (!path.startsWith(QLatin1String("/dev/")))
            continue;
        const QString name = path.mid(5);
        if (consoles.contains(name))
            return name;
    }
    return {};
}
