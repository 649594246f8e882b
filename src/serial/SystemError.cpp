/*
 * Finds an errno by comparing the text with the message of each listed code; the first match wins.
 */
#include "SystemError.h"

#include <cerrno>

int systemErrorOf(const QString& text)
{
    for (const int code : {EACCES, EPERM, EBUSY, ENOENT, ENODEV, ENXIO, ENOTDIR, EIO, EAGAIN,
                           EINVAL, ENOTTY, ELOOP, EMFILE, ENFILE, ENOMEM, EROFS, EISDIR})
        if (text == qt_error_string(code))
            return code;
    return 0;
}
