#include "PortToolTip.h"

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
    QAccessible::removeActivationObserver(this);
}

void PortToolTip::accessibilityActiveChanged(bool active)
{
    if (active)
        refresh();
}

bool PortToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button && event->type() == QEvent::ToolTip)
        refresh(); // then the button shows it as usual
    return false;
}

void PortToolTip::refresh()
{
    m_button->setToolTip(describedDeviceForPort(m_port, m_ports));
}
