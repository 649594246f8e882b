/*
 * Builds the PortFailure for a failed opening, which LineGuard judges, and for an absent device,
 * which lists the machine's ports in COM order.
 */
#include "OpenFailure.h"

#include "LineGuard.h"
#include "PortList.h"

PortFailure openFailure(const QString& name, const QString& device, const LinePlaces& places,
                        const SerialLine::OpenError& error)
{
    return LineGuard(name, device, places).openFailure(error);
}

PortFailure missingDevice()
{
    PortFailure::Missing missing;
    for (const PortRecord& port : inComOrder(machinePorts()))
        missing.machinePorts << port.path;
    return missing;
}
