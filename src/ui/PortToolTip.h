#pragma once

#include "PortConfiguration.h"

#include <QAccessible>
#include <QObject>

class QAbstractButton;

// Names, on the option button of COM n, the device it stands for at the
// moment the tool tip is shown: an adapter plugged in after start shows up.
// Looking through the machine's ports takes a good part of a start, so it is
// done when the tip is first asked for, not before; a screen reader reads
// the tip as the button's description, so while one is active the button
// has its tip all the time.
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
