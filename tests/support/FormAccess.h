#pragma once

#include "LampWidget.h"
#include "MainWindow.h"
#include "SerialComponent.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>

// Finds the window's controls: as a user finds them (a button by its caption,
// a lamp by the name a screen reader gives it, the box by its label), or by
// their names in the form, where a test is about the form itself.
struct FormAccess {
    MainWindow& form;

    // The lamps' names, as the captions of the panel give them.
    static constexpr const char* kPortLamp = "Porta seriale del PC";
    static constexpr const char* kDevice1On = "Dispositivo 1, Accende";
    static constexpr const char* kDevice1Off = "Dispositivo 1, Spegne";
    static constexpr const char* kDevice2On = "Dispositivo 2, Accende";
    static constexpr const char* kDevice2Off = "Dispositivo 2, Spegne";
    static constexpr std::array<const char*, 4> kDeviceLamps{kDevice1Off, kDevice1On, kDevice2Off,
                                                             kDevice2On};

    // The button or option of that caption, shown.
    QAbstractButton* captioned(const QString& caption) const
    {
        for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
            if (button->text() == caption && button->isVisible())
                return button;
        qFatal("no button %s", qPrintable(caption));
    }
    // Clicks the button or option of that caption, as a user does.
    void press(const QString& caption) const { click(captioned(caption)); }
    // The lamp that a screen reader calls so.
    LampWidget* lampCalled(const QString& name) const
    {
        for (LampWidget* lamp : form.findChildren<LampWidget*>())
            if (lamp->accessibleName() == name)
                return lamp;
        qFatal("no lamp %s", qPrintable(name));
    }
    // The device lamps lit, by their names.
    QStringList litDeviceLamps() const
    {
        QStringList lit;
        for (const char* name : kDeviceLamps)
            if (lampCalled(name)->isLit())
                lit << QString::fromUtf8(name);
        return lit;
    }
    // The box that the label of that caption names.
    QLineEdit* boxLabelled(const QString& caption) const
    {
        for (QLabel* label : form.findChildren<QLabel*>())
            if (label->text() == caption)
                if (auto* box = qobject_cast<QLineEdit*>(label->buddy()))
                    return box;
        qFatal("no box labelled %s", qPrintable(caption));
    }
    QLineEdit* receivedBox() const { return boxLabelled("Dati ricevuti"); }

    template <typename T> T* get(const char* name) const
    {
        T* control = form.findChild<T*>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    QPushButton* button(const char* name) const { return get<QPushButton>(name); }
    QRadioButton* option(const char* name) const { return get<QRadioButton>(name); }
    LampWidget* lamp(const char* name) const { return get<LampWidget>(name); }
    QLineEdit* text9() const { return get<QLineEdit>("Text9"); }
    SerialComponent* comm1() const { return get<SerialComponent>("MSComm1"); }

    // COM n stands for this device from the next opening on, as if the
    // program had been started with --comN DEVICE.
    void pointPortAt(int port, const QString& device) const
    {
        PortConfiguration ports = comm1()->portConfiguration();
        (port == 1 ? ports.com1 : ports.com2) = PortChoice{device};
        comm1()->setPortConfiguration(ports);
    }

    void click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
    // Presses "Ricevi i dati" and waits, as a user watches the port lamp,
    // until the port has opened or has said why not.
    void receive() const
    {
        press("Ricevi i dati");
        QTRY_VERIFY_WITH_TIMEOUT(!comm1()->isOpening(), 10000);
    }
};
