#pragma once

#include <QObject>

#include <array>

class QSocketNotifier;

// Tells the program that the session that started it wants it gone: SIGTERM,
// SIGINT (Ctrl-C in its terminal) or SIGHUP (the terminal closed). Ending
// through the event loop, as "Esci" does, closes the port, so that its lock
// file does not stay behind to keep the line from the next program. Gone, it
// gives the signals their usual effect back; after it has passed one on, the
// program is ending, and it leaves them ignored instead. A signal that the
// program was started with ignored (SIGHUP under nohup) it leaves alone.
//
// Made before anything that must be undone at the end, and before the
// application exists: a signal that comes before the event loop runs waits
// in the pipe and is passed on as soon as it does.
class EndOnSignal : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on.
    explicit EndOnSignal(QObject* parent = nullptr);
    ~EndOnSignal() override;
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

    // Passes the signals on from the event loop, those caught before
    // included; the application must exist.
    void listen();

Q_SIGNALS:
    void received(int signal);

private:
    void takeSignal();

    bool m_catching = false;         // the handlers and their pipe are ours
    std::array<bool, 3> m_ignored{}; // SIGTERM, SIGINT, SIGHUP as the program found them
    QSocketNotifier* m_notifier = nullptr;
    bool m_asked = false; // a signal has been passed on
};
