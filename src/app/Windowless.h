#pragma once

#include "ReceptionController.h"
#include "SerialComponent.h"

#include <QObject>
#include <QTimer>

struct PortConfiguration;
class ReceptionView;

// Reception without a window, for a machine with no desktop: the same
// serial component, controller and core as the window's, with a view that
// draws nothing. It receives on COM 1 from the start, as a press of "Ricevi
// i dati" would; the port's reasons go on standard error, as the window's
// do. Nobody is there to press the button again: a refusal or a lost line
// ends it, as a failure.
class Windowless : public QObject {
    Q_OBJECT

public:
    Windowless(const PortConfiguration& ports, ReceptionView& view, QObject* parent = nullptr);

    // The form's Load and the press of "Ricevi i dati".
    void start();
    // Reception ends: no tick, no chunk, and the line free at once.
    void end();

Q_SIGNALS:
    // The port would not open, or the line was lost.
    void failed();

private:
    SerialComponent m_comm;
    QTimer m_timer;
    ReceptionController m_controller;
};
