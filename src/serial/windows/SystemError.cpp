#include "SystemError.h"

#include <windows.h>

int systemErrorOf(const QString& text)
{
    // The codes that opening a COM port gives: it is not there, another
    // program has it, or it is no port.
    for (const DWORD code :
         {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME, ERROR_BAD_UNIT,
          ERROR_DEV_NOT_EXIST, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_BUSY,
          ERROR_GEN_FAILURE, ERROR_NOT_READY, ERROR_INVALID_PARAMETER, ERROR_INVALID_FUNCTION,
          ERROR_NOT_ENOUGH_MEMORY, ERROR_TOO_MANY_OPEN_FILES})
        if (text == qt_error_string(static_cast<int>(code)))
            return static_cast<int>(code);
    return 0;
}
