#pragma once

#include "PortConfiguration.h"

#include <QAccessible>
#include <QObject>

class QAbstractButton;

// Names, on the option button of COM n, the device it stands for at the
// moment the tool tip is shown: an adapter plugged in after start shows up.
// The button's accessible description names it in words, afresh when the
// button takes the focus, which is where a screen reader reads it. Looking
// through the machine's ports takes a good part of a start, so it is done
// when the tip or the description is first needed, not before: at once while
// a screen reader is active, and when one becomes active.
class PortToolTip : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    PortToolTip(QAbstractButton* button, int port, const PortConfiguration& ports);
    ~PortToolTip() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    void refresh();

    QAbstractButton* m_button = nullptr;
    int m_port = 1;
    PortConfiguration m_ports;
};
