#pragma once

// Where the program's own lines go (--help, --list-ports, a port's failure):
// on Windows a windowed program has no console of its own, so, started from
// a command prompt without redirection, it writes to that prompt's console.
// Elsewhere, and where its output already goes somewhere, nothing changes.
// Call first, before anything is written.
void useParentConsole();
