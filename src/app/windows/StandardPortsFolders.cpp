#include "PortsFolders.h"

#include <QProcessEnvironment>

// Windows has no ports files: COM1 and COM2 are the system's own names.
PortsFolders PortsFolders::standard(const QProcessEnvironment& environment)
{
    Q_UNUSED(environment);
    return {};
}
