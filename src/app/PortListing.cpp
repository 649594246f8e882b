#include "PortListing.h"

#include "KernelConsole.h"
#include "PortList.h"
#include "PortName.h"

namespace {

QString section(const QString& title, const QList<PortRecord>& ports, const QStringList& consoles)
{
    QString text = title + QLatin1Char(':');
    if (ports.isEmpty())
        return text + QStringLiteral(" none\n");
    text += QLatin1Char('\n');
    for (const PortRecord& port : ports)
        text +=
            QStringLiteral("  ") + describedPath(port.path, port.description) +
            (consoles.contains(port.name) ? QStringLiteral(" (the kernel's console: not opened)")
                                          : QString()) +
            QLatin1Char('\n');
    return text;
}

} // namespace

QString portListing(const PortConfiguration& configuration)
{
    return portListing(configuration, machinePorts(), kernelConsoles(QStringLiteral("/")));
}

QString portListing(const PortConfiguration& configuration, const QList<PortRecord>& ports,
                    const QStringList& consoles)
{
    QList<PortRecord> others = ports;
    others.removeIf([](const PortRecord& port) { return port.kind != PortRecord::Kind::Other; });

    QString text =
        section(QStringLiteral("Serial ports, in COM order"), inComOrder(ports), consoles);
    if (!others.isEmpty())
        text +=
            section(QStringLiteral("Other serial ports, without a COM number"), others, consoles);
    for (const int port : {1, 2})
        text += QStringLiteral("COM %1: %2\n")
                    .arg(port)
                    .arg(describedDeviceForPort(port, configuration, ports));
    return text;
}
