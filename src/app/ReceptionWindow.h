#pragma once

#include "MainWindow.h"
#include "ReceptionController.h"

struct PortConfiguration;
class Recorder;

// The program's window with reception behind it, wired as the program runs
// them: the controller over the window's serial component, ticked by its
// timer, showing on the window and driven by what the user does there; the
// window's closing ends reception. A recorder, when given, stands in front of
// the window, hears all that it is shown, and has the window say why when it
// stops. A view in front of both (the publisher), when given, hears reception
// first and hands on to the recorder.
class ReceptionWindow {
public:
    explicit ReceptionWindow(const PortConfiguration& ports, Recorder* recorder = nullptr,
                             ReceptionView* front = nullptr);
    ReceptionWindow(const ReceptionWindow&) = delete;
    ReceptionWindow& operator=(const ReceptionWindow&) = delete;

    MainWindow& form() { return m_form; }

private:
    MainWindow m_form;
    ReceptionView& m_view; // the window, or the views in front of it
    ReceptionController m_reception{m_form.comm1(), m_view};
};
