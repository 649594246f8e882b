#include "AppendFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

// Windows names files in UTF-16, and a handle that is not to be inherited is
// its way of keeping the file from programs started from ours.
int openForAppending(const QString& path)
{
    return ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                    _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

bool isOpenDescriptor(int fd)
{
    return ::_get_osfhandle(fd) != -1;
}

// Windows ends no program for writing to a pipe that nobody reads.
void outliveGoneReaders() {}
