#pragma once

#include "MainWindow.h"
#include "Reception.h"

#include <memory>

struct PortConfiguration;
class Recorder;

// The program's window with reception behind it, wired as the program runs
// them: the window tells what the user does to the reception's controller,
// and draws what reception shows; the window's closing ends reception. A
// recorder, when given, stands in front of the window, hears all that it is
// shown, and has the window show why when it stops. The port's reasons and
// the record's failure go out by `say` too. A view in front of both (the
// publisher), when given, hears reception first and hands on to the recorder.
class ReceptionWindow {
public:
    explicit ReceptionWindow(const PortConfiguration& ports, Recorder* recorder = nullptr,
                             ReasonMessages::Say say = {}, ReceptionView* front = nullptr);
    ReceptionWindow(const ReceptionWindow&) = delete;
    ReceptionWindow& operator=(const ReceptionWindow&) = delete;
    ~ReceptionWindow();

    MainWindow& form() { return m_form; }
    Reception& reception() { return *m_reception; }

private:
    MainWindow m_form;
    ReceptionView& m_view; // the window, or the views in front of it
    // In the window's object tree, where the form has MSComm1 and Timer1,
    // but ended before the window goes.
    std::unique_ptr<Reception> m_reception;
};
