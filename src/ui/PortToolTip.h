#pragma once

#include "PortConfiguration.h"

#include <QObject>

class QAbstractButton;

// Names, on the option button of COM n, the device it stands for at the
// moment the tool tip is shown: an adapter plugged in after start shows up.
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
