#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

// While the application connects to its display: Qt ends the process with
// abort() when the display cannot be reached (DISPLAY naming an X server
// that does not run). This turns that end into one of the program's
// messages, said by `say`, and exit status 1, after the clean-up given. What Qt says meanwhile is
// held back, and passed on as usual once the display is there. One at a time.
class DisplayGuard {
public:
    DisplayGuard(std::function<void(const QString&)> say, std::function<void()> cleanUp);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

private:
    struct Message {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void fail(const QString& fatal) const;

    std::function<void(const QString&)> m_say;
    std::function<void()> m_cleanUp;
    QtMessageHandler m_previous = nullptr;
    std::vector<Message> m_held;
};
