#include "PlatformWords.h"

#include <QCoreApplication>

namespace platformWords {

QString exampleAdapterDevice()
{
    return QStringLiteral("COM3");
}

// Windows reads no ports file.
QString choosingAPort(int)
{
    return QCoreApplication::translate("PortFailure",
                                       "--com1 o --com2, o con SORVANE_COM1 o SORVANE_COM2");
}

} // namespace platformWords
