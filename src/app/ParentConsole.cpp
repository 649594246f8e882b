#include "ParentConsole.h"

// A terminal gives the program its output as it starts.
void useParentConsole() {}
