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

    void click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
    // Presses "Ricevi i dati" and waits, as a user watches the port lamp,
    // until the port has opened or has said why not.
    void receive() const
    {
        click(button("Command2"));
        QTRY_VERIFY_WITH_TIMEOUT(!get<MSComm>("MSComm1")->isOpening(), 10000);
    }
};
