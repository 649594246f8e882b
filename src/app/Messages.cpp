#include "Messages.h"

#include "ErrorOutput.h"
#include "PrintableText.h"

#include <QCoreApplication>

#include <mutex>

namespace {

// Standard error is the process's: one writer at a time, and one count of
// the messages it did not take.
std::mutex s_writing;
qint64 s_lost = 0;

} // namespace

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
    const std::lock_guard hold(s_writing);
    // Whoever reads again learns first that lines are missing.
    if (s_lost > 0) {
        const QString lost =
            m_program + QStringLiteral(": ") +
            QCoreApplication::translate(
                "Messages", "Messages lost because standard error took none in time: %1.")
                .arg(s_lost) +
            QLatin1Char('\n');
        if (!writeToStandardError(lost.toLocal8Bit())) {
            ++s_lost;
            return;
        }
        s_lost = 0;
    }
    if (!writeToStandardError(bytes))
        ++s_lost;
}
