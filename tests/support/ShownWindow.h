#pragma once

#include "FormAccess.h"
#include "ReceptionWindow.h"
#include "SuitePorts.h"

#include <QApplication>
#include <QTest>

#include <memory>

// The program's window on the screen, as a user first sees it: on the
// suite's ports unless given others, with the record and the messages given.
// The tests that need the window shown have it from here.
struct ShownWindow {
    std::unique_ptr<ReceptionWindow> window;
    MainWindow* form = nullptr; // the window's form

    // Makes and shows the window; false if the window system did not show it.
    [[nodiscard]] bool show(const PortConfiguration& ports = suitePorts(),
                            Recorder* recorder = nullptr, ReasonMessages::Say say = {})
    {
        window = std::make_unique<ReceptionWindow>(ports, recorder, std::move(say));
        form = &window->form();
        form->show();
        return QTest::qWaitForWindowExposed(form);
    }
    // Makes it the active window, as a person at the keyboard has it, so
    // that keys reach the control with the focus; false if the window system
    // did not.
    [[nodiscard]] bool activate()
    {
        QApplication::setActiveWindow(form);
        return QTest::qWaitForWindowActive(form);
    }
    void close()
    {
        form = nullptr;
        window.reset();
    }
    FormAccess ui() const { return FormAccess{*form}; }
};
