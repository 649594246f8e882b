#pragma once

#include "ReceptionWindow.h"
#include "SuitePorts.h"

#include <QApplication>
#include <QTest>

// The program's window as a person at the keyboard has it: shown and active,
// so that keys reach the control with the focus.
struct ActiveWindow {
    ReceptionWindow window{suitePorts()};
    MainWindow& form = window.form();

    ActiveWindow()
    {
        form.show();
        QApplication::setActiveWindow(&form);
    }
    // Whether the window system has made it active.
    bool isActive() { return QTest::qWaitForWindowActive(&form); }
};
