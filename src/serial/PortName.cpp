/*
 * Resolves COM n to a device name by joining the user's configuration with the machine's port
 * list. Each function takes the choice from chosenDevice() and passes it to deviceAmong(), which
 * holds the difference between Windows and other systems. An empty string stands for "no choice"
 * all the way through.
 */
#include "PortName.h"

#include "PortConfiguration.h"
#include "PortList.h"

namespace {

QString chosenDevice(int port, const PortConfiguration& ports)
{
    const auto choice = ports.choiceFor(port);
    return choice ? choice->device : QString();
}

QString deviceAmong(int port, const QString& chosen, const QList<PortRecord>& machine)
{
#ifdef Q_OS_WIN
    Q_UNUSED(machine);
    return chosen.isEmpty() ? QStringLiteral("COM") + QString::number(port) : chosen;
#else
    return comDevice(port, machine, chosen);
#endif
}

} // namespace

QString deviceForPort(int port, const PortConfiguration& ports)
{
    const QString chosen = chosenDevice(port, ports);
    // The machine's ports are listed only when nothing was chosen, since a choice settles the
    // matter without them.
    return chosen.isEmpty() ? deviceAmong(port, chosen, machinePorts()) : chosen;
}

QString deviceForPort(int port, const PortConfiguration& ports, const QList<PortRecord>& machine)
{
    return deviceAmong(port, chosenDevice(port, ports), machine);
}

QString describedDeviceForPort(int port, const PortConfiguration& ports)
{
    return describedDeviceForPort(port, ports, machinePorts());
}

QString describedDeviceForPort(int port, const PortConfiguration& ports,
                               const QList<PortRecord>& machine)
{
    const QString device = deviceAmong(port, chosenDevice(port, ports), machine);
    const auto record = recordOf(device, machine);
    // A device that is not among the listed ports, such as a pseudo-terminal, is shown by its path
    // alone.
    return describedPath(device, record ? record->description : QString());
}
