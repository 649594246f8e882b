#include "PortListing.h"

#include "MessageLanguage.h"

PortListingSources PortListingSources::ofThisMachine()
{
    // COMn is no file; the system alone knows whether it is there.
    return {machinePorts(), [](const QString&) { return true; }, QString(), {}};
}

QString PortListingSources::machineOrigin(int port, const QList<PortRecord>& machine)
{
    Q_UNUSED(machine);
    return translate("PortListing", "the system's COM%1").arg(port);
}
