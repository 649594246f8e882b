#include "DeviceNames.h"

// Windows hands the program its names as text already.
QString deviceNameFromBytes(const QByteArray& bytes)
{
    return QString::fromLocal8Bit(bytes);
}

QByteArray deviceNameBytes(const QString& name)
{
    return name.toLocal8Bit();
}

// COMn is the device itself: Qt Serial Port opens it, COM10 and above too, by
// the system's own name for it. Nothing on Windows is a link to a port.
QString realDevicePath(const QString& device)
{
    return device;
}
