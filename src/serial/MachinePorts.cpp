/*
 * Lists the serial ports that Qt finds as port records, and picks COM n from such records with no
 * chosen device.
 */
#include "PortList.h"

#include <QSerialPortInfo>

QList<PortRecord> machinePorts()
{
    QList<ListedPort> listed;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        listed.append({info.portName(), info.systemLocation(), info.description()});
    return portRecords(listed, QStringLiteral("/"));
}

QString machineComDevice(int port, const QList<PortRecord>& machine)
{
    return comDevice(port, machine, {});
}
