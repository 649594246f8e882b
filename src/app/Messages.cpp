#include "Messages.h"

#include "PrintableText.h"

#include <cstdio>

void Messages::say(const QString& line) const
{
    sayLines(line + QLatin1Char('\n'));
}

void Messages::sayLines(const QString& text) const
{
    // Names from outside (devices, files, other programs) reach a terminal
    // as text, never as its commands.
    const QByteArray bytes =
        (m_program + QStringLiteral(": ") + printableLines(text)).toLocal8Bit();
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
}
