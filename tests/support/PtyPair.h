#pragma once

#include <QByteArray>
#include <QString>

#include <termios.h>

// Whether another user's lock file names this device: a root program that was
// killed left it, in a lock folder that only its owner may clean up, and no
// program may open the device until it is gone.
bool lockedByAnotherUser(const QString& device);

// A pseudo-terminal pair standing in for a serial cable: the program opens the
// device end, the test plays the sender on the far end.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0; }
    // The device that the program opens.
    QString device() const { return m_device; }

    // Writes on the far end; true when every byte was taken.
    bool send(const QByteArray& bytes);
    // What the program sent back on the line, waiting at most timeoutMs.
    QByteArray receive(int timeoutMs);
    // The line's settings as the device end has them.
    termios deviceSettings() const;
    // Unplugs the cable: the device end sees the line fail.
    void closeFarEnd();

private:
    int m_master = -1;
    QString m_device;
};
