#pragma once

#include "PortFailure.h"

#include <QMetaType>
#include <QString>

// While the port stays open: another program has opened the line we receive
// on too, and takes some of its characters. Reception goes on; the user must
// know of it.
struct PortWarning {
    QString device;          // the device, as COM n named it
    failures::Holder holder; // the other program
};

Q_DECLARE_METATYPE(PortWarning)
