#include "DeviceWords.h"

#include <QCoreApplication>

QString spokenDevice(const QString& device, const QString& description)
{
    // Under /dev a folder may tell the kind (pts/3); a stable name of an
    // adapter (serial/by-id/...) says all in its last part.
    const QString dev = QStringLiteral("/dev/");
    QString name = device.section(u'/', -1);
    if (device.startsWith(dev) && !device.startsWith(dev + QStringLiteral("serial/")))
        name = device.mid(dev.size()).replace(u'/', u' ');
    name.replace(u'-', u' ').replace(u'_', u' ');
    QString words =
        QCoreApplication::translate("DeviceWords", "dispositivo %1").arg(name.simplified());
    if (!description.isEmpty())
        words += QStringLiteral(", ") + description;
    return words;
}
