#include "PortName.h"

#include <QtGlobal>

QString deviceForPort(int port)
{
    const QString number = QString::number(port);
    const QString chosen = qEnvironmentVariable(("SORVANE_COM" + number).toLatin1().constData());
    if (!chosen.isEmpty())
        return chosen;
#ifdef Q_OS_WIN
    return "COM" + number;
#else
    return "/dev/ttyS" + QString::number(port - 1);
#endif
}
