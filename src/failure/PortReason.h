#pragma once

#include "PortFailure.h"
#include "PortWarning.h"

#include <QMetaType>

#include <variant>

// What the user is told of the port: why it is closed (a failure), or what
// is wrong while it stays open (a warning).
using PortReason = std::variant<PortFailure, PortWarning>;

Q_DECLARE_METATYPE(PortReason)
