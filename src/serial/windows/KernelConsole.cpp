#include "KernelConsole.h"

// Windows gives no port to a kernel's console.
QStringList kernelConsoles(const QString&)
{
    return {};
}

QString consoleNameOf(const QString&, const QStringList&)
{
    return {};
}
