#include "KernelConsole.h"

// Windows gives no port to a kernel's console.
QList<ConsoleDevice> kernelConsoles(const QString&)
{
    return {};
}

QString consoleNameOf(const QString&, const QList<ConsoleDevice>&)
{
    return {};
}
