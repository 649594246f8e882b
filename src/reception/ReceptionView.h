#pragma once

#include "Lamp.h"
#include "PortReason.h"

#include <QString>

#include <optional>

// What set the device lamps as they now are.
enum class LampsSetBy {
    Decoding,    // a command, or a code that lights none
    IdleTimeout, // no decoding for ten ticks
};

// What reception shows, and nothing else: the window draws it and is never
// asked what it shows.
class ReceptionView {
public:
    virtual ~ReceptionView() = default;
    // The received text, newest characters in front.
    virtual void showReceivedText(const QString& text) = 0;
    // A device lamp, lit or out.
    virtual void setLampLit(Lamp lamp, bool lit) = 0;
    // Told once all four device lamps are set, by a decoding or by the idle
    // timeout: what they show now is one change of the panel, or none.
    virtual void deviceLampsSet(LampsSetBy) {}
    // The port, open or closed, with the reason to tell when there is one: an
    // open refused or a line lost (a failure, the port closed), or a warning
    // while the port stays open. Told when either changes, and at every new
    // reason.
    virtual void showPort(bool open, const std::optional<PortReason>& reason) = 0;
};
