#include "Messages.h"

#include <cstdio>

void Messages::say(const QString& line) const
{
    sayLines(line + QLatin1Char('\n'));
}

void Messages::sayLines(const QString& text) const
{
    const QByteArray bytes = (m_program + QStringLiteral(": ") + text).toLocal8Bit();
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
}
