#pragma once

#include <QString>

// The serial component as the program drives it: the port number, the line's
// settings and the read length for the next opening; the port's state; and
// what has arrived.
class AbstractSerialComponent {
public:
    virtual ~AbstractSerialComponent() = default;

    // Refused (false) while the port is open or for a number below 1.
    virtual bool setCommPort(int port) = 0;
    // Refused (false) for a malformed text; the settings in force stay.
    virtual bool setSettings(const QString& text) = 0;
    // 0 reads every waiting character; n reads at most n.
    virtual void setInputLen(int length) = 0;

    virtual bool portOpen() const = 0;
    // Opens or closes the port; a failed open leaves it closed. An open may
    // complete later, once the line has been found free; closing meanwhile
    // cancels it.
    virtual void setPortOpen(bool open) = 0;
    // Whether an open is under way and not yet complete.
    virtual bool isOpening() const { return false; }
    // Characters waiting to be read; none while the port is closed.
    virtual int inBufferCount() const = 0;
    // Takes the waiting characters, one character per received byte.
    virtual QString input() = 0;
};
