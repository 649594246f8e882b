#include "SessionGuard.h"

#include <QTemporaryDir>

// A Windows session needs no runtime folder of ours.
SessionGuard::SessionGuard() = default;
SessionGuard::~SessionGuard() = default;
void SessionGuard::undo() {}
