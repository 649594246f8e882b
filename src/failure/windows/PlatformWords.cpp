#include "PlatformWords.h"

#include "ReasonLanguage.h"

#include <QtGlobal>

namespace platformWords {

QString exampleAdapterDevice()
{
    return QStringLiteral("COM3");
}

// Windows reads no ports file.
QString choosingAPort(int)
{
    return reasonWords(
        QT_TRANSLATE_NOOP("PortFailure", "--com1 o --com2, o con SORVANE_COM1 o SORVANE_COM2"));
}

} // namespace platformWords
