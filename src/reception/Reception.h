#pragma once

#include "ReasonMessages.h"
#include "ReceptionController.h"
#include "SerialComponent.h"

#include <QObject>
#include <QTimer>

struct PortConfiguration;

// Reception of one line, whatever shows it: the serial component (MSComm1),
// the timer (Timer1) and the controller that drives them and the core. The
// window and the receiver without one both run it; they hand on what the
// user does to its controller and draw what its view is told.
class Reception : public QObject {
    Q_OBJECT

public:
    // When the line's other holders are first looked for, so that the port
    // can open at once later: from the start, or once lookAhead() lets them
    // (the window, once it is drawn).
    enum class LookAhead { AtOnce, WhenLet };

    // COM 1 and COM 2 stand for the devices that these ports choose; the
    // view draws what reception shows, and each reason told of the port
    // goes out by `say` as well.
    Reception(const PortConfiguration& ports, ReceptionView& view, ReasonMessages::Say say,
              QObject* parent = nullptr, LookAhead lookAhead = LookAhead::AtOnce);

    SerialComponent& comm1() { return m_comm1; }
    QTimer& timer1() { return m_timer1; }
    ReceptionController& controller() { return m_controller; }
    // The COM number that the port stands for now, as the record names it.
    int chosenPort() const { return m_comm1.commPort(); }

    // The form's Load: COM 1 at 300 bit/s, the ticks running, the port
    // still closed; which ticks wake the program once reception begins.
    void setUp(ReceptionController::Ticks ticks = ReceptionController::Ticks::WhileLampLit);
    // Lets the line's holders be looked for, where that waited.
    void lookAhead() { m_comm1.holdLookAhead(false); }

Q_SIGNALS:
    // The port would not open, or the line was lost; after the view was told.
    void failed();

private:
    ReasonMessages m_reasons; // in front of the view
    SerialComponent m_comm1;
    QTimer m_timer1;
    ReceptionController m_controller{m_comm1, m_reasons};
};
