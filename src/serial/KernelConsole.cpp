/*
 * Gathers pairs of console name and device number from the kernel's lists, then matches a device
 * against them. A source that can't be read adds nothing, and a number that can't be found becomes
 * 0, so there are no errors to handle. One name may therefore stand in the list with several
 * numbers, and consoleNameOf() tries the numbers before it falls back on names.
 */
#include "KernelConsole.h"

#include "DeviceNames.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

// "4:64" as a device number; 0 when it is none.
quint64 numberOf(const QByteArray& text)
{
    const QList<QByteArray> parts = text.trimmed().split(':');
    bool majorOk = false, minorOk = false;
    const uint major = parts.value(0).toUInt(&majorOk);
    const uint minor = parts.value(1).toUInt(&minorOk);
    // value(1) is empty when the colon is missing, so "ttyS0" gives 0, and the size check turns
    // away "4:64:1" as well.
    return parts.size() == 2 && majorOk && minorOk ? quint64(::makedev(major, minor)) : 0;
}

quint64 deviceNumber(const QString& path)
{
    struct stat entry {};
    // stat() follows links, so a link to a console yields the number of the node it leads to.
    if (::stat(deviceNameBytes(path).constData(), &entry) != 0 || !S_ISCHR(entry.st_mode))
        return 0;
    return quint64(entry.st_rdev);
}

void add(QList<ConsoleDevice>& consoles, const QString& name, quint64 number)
{
    // Both fields must match: ttyS0 with 0 and ttyS0 with 4:64 stay as two entries.
    for (const ConsoleDevice& known : consoles)
        if (known.name == name && known.number == number)
            return;
    consoles << ConsoleDevice{name, number};
}

} // namespace

QList<ConsoleDevice> kernelConsoles(const QString& root)
{
    const QDir base(root);
    QList<ConsoleDevice> consoles;
    // "ttyS0                -W- (EC p a)    4:64": the name first, the number last.
    for (const QByteArray& line :
         contentOf(base.filePath(QStringLiteral("proc/consoles"))).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The piece after the last newline is empty and would otherwise become a console without a
        // name.
        if (fields.value(0).isEmpty())
            continue;
        const QString name = QString::fromLocal8Bit(fields.first());
        add(consoles, name, numberOf(fields.last()));
        add(consoles, name, deviceNumber(QStringLiteral("/dev/") + name));
    }
    // "tty0 ttyS0": the consoles in use, the last one being /dev/console.
    const QByteArray active =
        contentOf(base.filePath(QStringLiteral("sys/class/tty/console/active"))).simplified();
    // Stays "console" if the active list is empty; with "tty0 ttyS0" it ends as "ttyS0".
    QString last = QStringLiteral("console");
    for (const QByteArray& bytes : active.split(' ')) {
        if (bytes.isEmpty())
            continue;
        const QString name = QString::fromLocal8Bit(bytes);
        last = name;
        add(consoles, name,
            numberOf(contentOf(base.filePath(QStringLiteral("sys/class/tty/%1/dev").arg(name)))));
        add(consoles, name, deviceNumber(QStringLiteral("/dev/") + name));
    }
    // /dev/console, or whatever node or link stands in its place: the
    // console in use, under that console's name.
    if (const quint64 number = deviceNumber(base.filePath(QStringLiteral("dev/console"))))
        add(consoles, last, number);
    return consoles;
}

QString consoleNameOf(const QString& device, const QList<ConsoleDevice>& consoles)
{
    // A 0 fails this test, so a device without a number never matches consoles whose number is
    // unknown.
    if (const quint64 number = deviceNumber(device)) {
        for (const ConsoleDevice& console : consoles)
            if (console.number == number)
                return console.name;
    }
    for (const QString& path : {device, realDevicePath(device)}) {
        if (!path.startsWith(QLatin1String("/dev/")))
            continue;
        const QString name = path.mid(5);
        for (const ConsoleDevice& console : consoles)
            if (console.name == name)
                return name;
    }
    return {};
}
