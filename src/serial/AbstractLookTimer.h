#pragma once

#include <QObject>

#include <chrono>

// When the line's keeper looks again while the port is open: the clock it
// paces its looks by, and a timer that says when the next is due. Abstract,
// so that a test may keep the time.
class AbstractLookTimer : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    using QObject::QObject;

    virtual Clock::time_point now() const = 0;
    // due() once, after `span`; a start under way is replaced.
    virtual void start(std::chrono::milliseconds span) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void due();
};
