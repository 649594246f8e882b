#pragma once

#include "CommandLine.h"
#include "Configuration.h"

// The ports as the program would configure them from this process's
// environment: nowhere, as the suite's CMake points them, unless a test or
// the parent of a row run again as another user has pointed them at a line.
inline PortConfiguration suitePorts()
{
    return Configuration::from(CommandLine{}, &Configuration::systemVariable).ports;
}
