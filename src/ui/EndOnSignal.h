#pragma once

#include <QObject>

class QSocketNotifier;

// Tells the program that the session that started it wants it gone: SIGTERM,
// SIGINT (Ctrl-C in its terminal) or SIGHUP (the terminal closed). Ending
// through the event loop, as "Esci" does, closes the port, so that its lock
// file does not stay behind to keep the line from the next program. Gone, it
// gives the signals their usual effect back; after it has passed one on, the
// program is ending, and it leaves them ignored instead.
class EndOnSignal : public QObject {
    Q_OBJECT

public:
    explicit EndOnSignal(QObject* parent = nullptr);
    ~EndOnSignal() override;
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

Q_SIGNALS:
    void received(int signal);

private:
    void takeSignal();

    QSocketNotifier* m_notifier = nullptr;
    bool m_asked = false; // a signal has been passed on
};
