#pragma once

#include "Lamp.h"

#include <QString>

// What reception shows, and nothing else: the window draws it and is never
// asked what it shows.
class ReceptionView {
public:
    virtual ~ReceptionView() = default;
    // The received text, newest characters in front.
    virtual void showReceivedText(const QString& text) = 0;
    virtual void setLampLit(Lamp lamp, bool lit) = 0;
};
