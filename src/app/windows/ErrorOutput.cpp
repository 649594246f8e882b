#include "ErrorOutput.h"

#include <cstdio>

// Windows gives a console or a redirection (useParentConsole()); a console
// takes what it is given.
bool writeToStandardError(QByteArrayView bytes)
{
    const bool whole =
        std::fwrite(bytes.data(), 1, size_t(bytes.size()), stderr) == size_t(bytes.size());
    return std::fflush(stderr) == 0 && whole;
}
