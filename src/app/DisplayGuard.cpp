#include "DisplayGuard.h"

#include <cstdlib>

namespace {

// Qt's handler is a plain function: the guard at work, for it to reach.
DisplayGuard* s_guard = nullptr;

} // namespace

DisplayGuard::DisplayGuard(std::function<void(const QString&)> say, std::function<void()> cleanUp)
    : m_say(std::move(say)), m_cleanUp(std::move(cleanUp))
{
    if (s_guard)
        return;
    s_guard = this;
    m_previous = qInstallMessageHandler(&DisplayGuard::hold);
}

DisplayGuard::~DisplayGuard()
{
    if (s_guard != this)
        return;
    qInstallMessageHandler(m_previous);
    s_guard = nullptr;
    for (const Message& held : m_held) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
}

void DisplayGuard::hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        s_guard->fail(text);
    s_guard->m_held.push_back({type, QByteArray(context.file), QByteArray(context.function),
                               QByteArray(context.category), context.line, text});
}

void DisplayGuard::fail(const QString& fatal) const
{
    // Qt's own account spans lines and names its plugins; the first thing it
    // said of the platform says what went wrong.
    QString why = fatal.section(QLatin1Char('\n'), 0, 0);
    for (const Message& held : m_held)
        if (held.category.startsWith("qt.qpa")) {
            why = held.text;
            break;
        }
    m_say(QStringLiteral("no display to show the window on: ") + why);
    if (m_cleanUp)
        m_cleanUp();
    std::_Exit(1);
}
