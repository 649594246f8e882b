#include "PlatformWords.h"

#include "ReasonLanguage.h"

#include <QtGlobal>

namespace platformWords {

QString exampleAdapterDevice()
{
    return QStringLiteral("/dev/ttyUSB0");
}

// The ports file's line for the port the reason is about.
QString choosingAPort(int port)
{
    return reasonWords(QT_TRANSLATE_NOOP("PortFailure",
                                         "--com1 o --com2, con SORVANE_COM1 o SORVANE_COM2, o nel "
                                         "file ~/.config/sorvane/ports.conf (COM%1 = DISPOSITIVO)"))
        .arg(port);
}

} // namespace platformWords
