#pragma once

#include "LinePlaces.h"
#include "PortFailure.h"
#include "SerialLine.h"

#include <QString>

// Why the port's own opening of the line failed, in the user's terms: `name`
// as COM n gives it (perhaps a link), `device` the device it leads to,
// `places` where lock files taken since the look are found.
PortFailure openFailure(const QString& name, const QString& device, const LinePlaces& places,
                        const SerialLine::OpenError& error);

// A failure for a device that is not there, naming the machine's ports.
PortFailure missingDevice();
