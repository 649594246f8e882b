#include "PortList.h"

#include <QSerialPortInfo>

// Windows names each port COMn itself, and that name opens it: every port it
// lists is one the user can choose, by that name, in the order of its number.
QList<PortRecord> machinePorts()
{
    QList<PortRecord> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append(
            {info.portName(), info.portName(), PortRecord::Kind::BuiltIn, {}, info.description()});
    return inComOrder(ports);
}

QString machineComDevice(int port, const QList<PortRecord>& machine)
{
    Q_UNUSED(machine);
    return QStringLiteral("COM") + QString::number(port);
}
