#include "PortName.h"

#include "DeviceNames.h"
#include "PortList.h"

#include <QtGlobal>

namespace {

QString chosenDevice(int port)
{
    const QByteArray variable = "SORVANE_COM" + QByteArray::number(port);
#ifdef Q_OS_WIN
    return qEnvironmentVariable(variable.constData());
#else
    return deviceNameFromBytes(qgetenv(variable.constData()));
#endif
}

QString deviceAmong(int port, const QList<PortRecord>& ports)
{
#ifdef Q_OS_WIN
    Q_UNUSED(ports);
    const QString chosen = chosenDevice(port);
    return chosen.isEmpty() ? QStringLiteral("COM") + QString::number(port) : chosen;
#else
    return comDevice(port, ports, chosenDevice(port));
#endif
}

} // namespace

QString deviceForPort(int port)
{
    const QString chosen = chosenDevice(port);
    return chosen.isEmpty() ? deviceAmong(port, machinePorts()) : chosen;
}

QString describedDeviceForPort(int port)
{
    return describedDeviceForPort(port, machinePorts());
}

QString describedDeviceForPort(int port, const QList<PortRecord>& ports)
{
    const QString device = deviceAmong(port, ports);
    const auto record = recordOf(device, ports);
    return describedPath(device, record ? record->description : QString());
}
