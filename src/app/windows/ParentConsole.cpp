#include "ParentConsole.h"

#include <windows.h>

#include <cstdio>

namespace {

// Output redirected to a file or a pipe (or given by wine's terminal) stays
// where it goes.
bool goesSomewhere(DWORD stream)
{
    return GetFileType(GetStdHandle(stream)) != FILE_TYPE_UNKNOWN;
}

} // namespace

void useParentConsole()
{
    const bool outputKept = goesSomewhere(STD_OUTPUT_HANDLE);
    const bool errorKept = goesSomewhere(STD_ERROR_HANDLE);
    if ((outputKept && errorKept) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!outputKept)
        std::freopen("CONOUT$", "w", stdout);
    if (!errorKept)
        std::freopen("CONOUT$", "w", stderr);
}
