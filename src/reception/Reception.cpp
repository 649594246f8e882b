/*
 * Joins the port, timer and controller, and starts the ticks once the port is set up.
 */
#include "Reception.h"

Reception::Reception(const PortConfiguration& ports, ReceptionView& view, ReasonMessages::Say say,
                     QObject* parent, LookAhead lookAhead)
    : QObject(parent), m_reasons(view, std::move(say))
{
    m_comm1.holdLookAhead(lookAhead == LookAhead::WhenLet);
    m_comm1.setObjectName(QStringLiteral("MSComm1"));
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_comm1.setParent(this);
    m_timer1.setParent(this);
    m_comm1.setPortConfiguration(ports);
    // The controller connected to this signal during its own construction, so its slot runs first
    // and the view already knows.
    connect(&m_comm1, &SerialComponent::failed, this, &Reception::failed);
}

void Reception::setUp(ReceptionController::Ticks ticks)
{
    m_controller.setUp();
    m_controller.tickBy(m_timer1, ticks);
}
