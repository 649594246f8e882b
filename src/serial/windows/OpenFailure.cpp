#include "OpenFailure.h"

#include "PortList.h"

#include <windows.h>

// Windows itself keeps a port to the one program that opened it: there are
// no lock files to read and no other holders to look for. A port that
// another program holds is refused by the open itself.

PortFailure missingDevice()
{
    PortFailure::Missing missing;
    for (const PortRecord& port : machinePorts())
        missing.machinePorts << port.name;
    return missing;
}

PortFailure openFailure(const QString& name, const QString& device, const LinePlaces& places,
                        const SerialLine::OpenError& error)
{
    Q_UNUSED(name);
    Q_UNUSED(device);
    Q_UNUSED(places);
    switch (error.systemError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST: return missingDevice();
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY: return PortFailure::InUse{};
    default: break;
    }
    // Without the system's word: the port's own kind says as much.
    if (error.kind == QSerialPort::DeviceNotFoundError)
        return missingDevice();
    if (error.kind == QSerialPort::PermissionError)
        return PortFailure::InUse{};
    return PortFailure::Other{error.systemError, portErrorOf(error.kind)};
}
