/*
 * Resolves COM n in two steps: a device chosen in the configuration wins, and the machine's port
 * list is the fallback.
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
    return chosen.isEmpty() ? machineComDevice(port, machine) : chosen;
}

} // namespace

QString deviceForPort(int port, const PortConfiguration& ports)
{
    const QString chosen = chosenDevice(port, ports);
    // The test comes before the call so that machinePorts() runs only when no device is chosen; a
    // configured port resolves without listing the machine's ports.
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
    // A chosen device need not be among the listed ports; it then goes on with an empty
    // description.
    const auto record = recordOf(device, machine);
    return describedPath(device, record ? record->description : QString());
}
