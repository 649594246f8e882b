#pragma once

#include <QString>

// A port's device in words that a screen reader reads well, for an option's
// description: its name without the folders, dashes and underscores read as
// gaps, with the adapter's description where the system gives one, as
// "dispositivo ttyUSB0, FT232R USB UART". A path would be read out slash by
// slash; the tool tip still shows it whole.
QString spokenDevice(const QString& device, const QString& description);
