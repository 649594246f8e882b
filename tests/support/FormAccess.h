#pragma once

#include "Form1.h"
#include "MSComm.h"
#include "Shape.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Finds the window's controls by their names, as a user finds them by sight.
struct FormAccess {
    Form1& form;

    template <typename T> T* get(const char* name) const
    {
        T* control = form.findChild<T*>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    QPushButton* button(const char* name) const { return get<QPushButton>(name); }
    QRadioButton* option(const char* name) const { return get<QRadioButton>(name); }
    Shape* lamp(const char* name) const { return get<Shape>(name); }
    QLineEdit* text9() const { return get<QLineEdit>("Text9"); }
    MSComm* comm1() const { return get<MSComm>("MSComm1"); }

    // COM n stands for this device from the next opening on, as if the
    // program had been started with --comN DEVICE.
    void pointPortAt(int port, const QString& device) const
    {
        PortConfiguration ports = comm1()->portConfiguration();
        (port == 1 ? ports.com1 : ports.com2) = PortChoice{device};
        comm1()->setPortConfiguration(ports);
    }

    void click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
};
