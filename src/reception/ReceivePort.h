#pragma once

#include <QString>

// The serial port as the receive loop uses it.
class ReceivePort {
public:
    virtual ~ReceivePort() = default;
    virtual bool portOpen() const = 0;
    virtual void setPortOpen(bool open) = 0;
    // Characters waiting to be read.
    virtual int inBufferCount() const = 0;
    // Takes the waiting characters, one character per received byte.
    virtual QString input() = 0;
};
