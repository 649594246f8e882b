/*
 * Writes the device behind a port's option button into its tool tip and its accessible
 * description. refresh() looks the device up anew each time; it runs on a tool tip or focus event
 * of the button, when accessibility becomes active, and in the constructor if it already is.
 */
#include "PortToolTip.h"

#include "DeviceWords.h"
#include "PortList.h"
#include "PortName.h"

#include <QAbstractButton>
#include <QEvent>

PortToolTip::PortToolTip(QAbstractButton* button, int port, const PortConfiguration& ports)
    : QObject(button), m_button(button), m_port(port), m_ports(ports)
{
    if (QAccessible::isActive())
        refresh();
    button->installEventFilter(this);
    QAccessible::installActivationObserver(this);
}

PortToolTip::~PortToolTip()
{
    // Qt keeps a bare pointer to this observer, so it has to go before the object does.
    QAccessible::removeActivationObserver(this);
}

void PortToolTip::accessibilityActiveChanged(bool active)
{
    if (active)
        refresh();
}

bool PortToolTip::eventFilter(QObject* watched, QEvent* event)
{
    // The tool tip when it shows, the description when a screen reader comes
    // to the option; then the button goes on as usual.
    if (watched == m_button &&
        (event->type() == QEvent::ToolTip || event->type() == QEvent::FocusIn))
        refresh();
    return false;
}

void PortToolTip::refresh()
{
    const QList<PortRecord> machine = machinePorts();
    const QString device = deviceForPort(m_port, m_ports, machine);
    const auto record = recordOf(device, machine);
    const QString description = record ? record->description : QString();
    m_button->setToolTip(describedPath(device, description));
    m_button->setAccessibleDescription(spokenDevice(device, description));
}
