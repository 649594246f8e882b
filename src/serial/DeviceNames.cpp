#include "DeviceNames.h"

#include <QFileInfo>

QString realDevicePath(const QString& device)
{
    const QString path = QFileInfo(device).canonicalFilePath();
    return path.isEmpty() ? device : path;
}

QString lockFileName(const QString& device)
{
    QString path = device;
    if (path.startsWith(QLatin1String("/dev/")))
        path.remove(0, 5);
    return QStringLiteral("LCK..") + path.replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString exampleAdapterDevice()
{
    return QStringLiteral("/dev/ttyUSB0");
}
