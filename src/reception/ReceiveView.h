#pragma once

#include "Lamp.h"

#include <QString>

// The window as the receive loop uses it: the received-data box and the lamps.
class ReceiveView : public LampPanel {
public:
    virtual QString receivedText() const = 0;
    virtual void setReceivedText(const QString& text) = 0;
};
