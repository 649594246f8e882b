#pragma once

#include "PortFailure.h"
#include "PortWarning.h"
#include "SerialSettings.h"

#include <QObject>
#include <QString>

// The serial component as the program drives it: the port number, the line's
// settings and the read length for the next opening; the port's state; what
// has arrived; and its news, which reception hears.
class AbstractSerialComponent : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Refused (false) while the port is open or for a number below 1.
    virtual bool setCommPort(int port) = 0;
    // The line's speed and framing from the next opening on, and at once on
    // an open port.
    virtual void setSettings(const SerialSettings& settings) = 0;
    // 0 reads every waiting character; n reads at most n.
    virtual void setInputLen(int length) = 0;

    virtual bool portOpen() const = 0;
    // Opens (true) or closes (false) the port; a failed open leaves it
    // closed. An open may complete later, once the line has been found free:
    // opened() or failed() tells; closing meanwhile cancels it.
    virtual void setPortOpen(bool open) = 0;
    // Whether an open is under way and not yet complete.
    virtual bool isOpening() const { return false; }
    // Characters waiting to be read; none while the port is closed.
    virtual int inBufferCount() const = 0;
    // Takes the waiting characters, one character per received byte.
    virtual QString input() = 0;

Q_SIGNALS:
    // New bytes wait in the buffer.
    void dataArrived();
    // The port is open and the line ours alone: after an open, or once the
    // other program that had the line open too has let it go.
    void opened();
    // An open was refused, or the line failed while open; the port is closed.
    void failed(const PortFailure& failure);
    // The port stays open, but another program has opened the line too.
    // Said once per such event.
    void warned(const PortWarning& warning);
};
