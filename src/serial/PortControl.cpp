/*
 * Readies the serial component for its next opening. prepare() sets the port number only on a
 * closed port, so choosePort() closes an open one first.
 */
#include "PortControl.h"

#include "MSComm.h"

void PortControl::setUp()
{
    prepare(1);
}

void PortControl::choosePort(int port)
{
    if (m_comm.portOpen())
        m_comm.setPortOpen(false);
    prepare(port);
}

void PortControl::stop()
{
    if (!m_comm.portOpen())
        return;
    m_lamps.setLampLit(Lamp::Shape1, false);
    m_comm.setPortOpen(false);
}

void PortControl::prepare(int port)
{
    m_comm.setInputLen(0);
    m_comm.setCommPort(port);
    m_comm.setSettings(QString::fromLatin1(kLineSettings));
    m_lamps.setLampLit(Lamp::Shape1, false);
}
