#pragma once

#include <QString>

#include <array>

// What a screen reader says of a change of the panel: a few words that tell
// what a sighted user sees change, and nothing for a repeat that changes
// nothing. An empty text says nothing.

// The device lamps, lit or out, in the order of kDeviceLamps.
using DeviceLamps = std::array<bool, 4>;

// A lamp that lights says the command it shows ("Dispositivo 1 acceso"); all
// going out says that none is shown any more ("Nessun comando").
QString deviceNews(const DeviceLamps& before, const DeviceLamps& after);

// The port as it changed, with the first sentence of the reason when there is
// one ("COM 1 aperta", "COM 1 chiusa", "COM 2 non aperta, il dispositivo non
// esiste"). A port that neither opens nor closes says something only with a
// reason.
struct PortNews {
    int port = 1; // COM 1 or COM 2
    bool wasOpen = false;
    bool open = false;
    QString why; // empty, or the failure in words, without the device
};
QString portNews(const PortNews& news);
