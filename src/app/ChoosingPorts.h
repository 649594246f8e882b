#pragma once

// How COM 1 and COM 2 are chosen on this machine, as the help says it: the
// text to translate in the context "CommandLine", ending in a new line.
extern const char* const kChoosingPorts;
