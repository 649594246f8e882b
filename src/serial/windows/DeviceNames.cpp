#include "DeviceNames.h"

// COMn is the device itself: Qt Serial Port opens it, COM10 and above too, by
// the system's own name for it. Nothing on Windows is a link to a port.
QString realDevicePath(const QString& device)
{
    return device;
}

QString exampleAdapterDevice()
{
    return QStringLiteral("COM3");
}
