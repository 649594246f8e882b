#pragma once

#include "AccessibleFactory.h"
#include "FormAccess.h"
#include "Messages.h"
#include "PtyPair.h"
#include "ShownWindow.h"
#include "SuitePorts.h"

#include <QTest>

#include <memory>

// The whole program's window, shown, with COM 1 and COM 2 on the device ends
// of two pseudo-terminals whose far ends the test plays; or on the devices
// that the environment names already (a row run again as another user). The
// other programs that a test starts (a holder of the line, the row run as
// another user) find the lines in SORVANE_COM1 and SORVANE_COM2, as the
// program itself would.
struct FormOnLine : ShownWindow {
    enum class Lines { Own, Inherited };

    std::unique_ptr<PtyPair> com1, com2; // none with Lines::Inherited

    // Makes the lines and shows the window; false if it did not come up.
    [[nodiscard]] bool start(Lines lines = Lines::Own)
    {
        if (lines == Lines::Own) {
            com1 = std::make_unique<PtyPair>();
            com2 = std::make_unique<PtyPair>();
            if (!com1->isValid() || !com2->isValid())
                return false;
            qputenv("SORVANE_COM1", com1->device().toLocal8Bit());
            qputenv("SORVANE_COM2", com2->device().toLocal8Bit());
        }
        installAccessibleFactory(); // as the program does
        m_ports = suitePorts();
        return show(m_ports, nullptr, Messages(QStringLiteral("sorvane")).sayer());
    }
    // The window first, then the lines, as a user closes the program and
    // then pulls the cable.
    void stop()
    {
        close();
        com1.reset();
        com2.reset();
    }
    // The device COM 1 stands for.
    QString device1() const { return m_ports.com1 ? m_ports.com1->device : QString(); }

private:
    PortConfiguration m_ports;
};
