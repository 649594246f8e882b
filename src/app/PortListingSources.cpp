/*
 * Gathers from the running system what the port listing is made from, and words the reason for a
 * default device. The console names are looked up once, when the sources are made; the function
 * returned with them then tests each device against that same list.
 */
#include "PortListing.h"

#include "KernelConsole.h"
#include "MessageLanguage.h"

#include <QFileInfo>

namespace {

QString ordinal(int port)
{
    return port == 1 ? translate("PortListing", "1st") : translate("PortListing", "2nd");
}

} // namespace

PortListingSources PortListingSources::ofThisMachine()
{
    return {machinePorts(), [](const QString& device) { return QFileInfo::exists(device); },
            QStringLiteral("/dev/serial/by-id"),
            [consoles = kernelConsoles(QStringLiteral("/"))](const QString& device) {
                return consoleNameOf(device, consoles);
            }};
}

QString PortListingSources::machineOrigin(int port, const QList<PortRecord>& machine)
{
    // With one port in the machine, port 1 passes here and port 2 gets the classic PC's wording.
    if (port <= inComOrder(machine).size())
        return translate("PortListing", "the machine's %1 serial port").arg(ordinal(port));
    return translate("PortListing", "the classic PC's device: this machine has no %1 serial port")
        .arg(ordinal(port));
}
