#pragma once

#include "PortConfiguration.h"

#include <QObject>

class QAbstractButton;

// Names, on the option button of COM n, the device it stands for at the
// moment the tool tip is shown: an adapter plugged in after start shows up.
// The button's accessible description names it in words, afresh when the
// button takes the focus, which is where a screen reader reads it.
class PortToolTip : public QObject {
    Q_OBJECT

public:
    PortToolTip(QAbstractButton* button, int port, const PortConfiguration& ports);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QAbstractButton* m_button = nullptr;
    int m_port = 1;
    PortConfiguration m_ports;
};
