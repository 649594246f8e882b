#pragma once

#include <optional>

#include <QString>

class QProcessEnvironment;

// Why the window has nowhere to go, when that is plain from the environment
// before Qt tries (and, failing, aborts): no platform of Qt's chosen, and
// neither an X display nor a Wayland one named; or only X asked for, with no
// X display named. Nothing otherwise: Qt's own platforms decide.
std::optional<QString> missingDisplay(const QProcessEnvironment& environment);
