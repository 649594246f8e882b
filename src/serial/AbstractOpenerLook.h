#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

// The line's keeper's look for another program that has a device open,
// answered later on the keeper's thread. Abstract, so that the keeper's own
// logic can be driven by a test that answers for it.
class AbstractOpenerLook {
public:
    using Done = std::function<void(std::optional<qint64> opener)>;

    virtual ~AbstractOpenerLook() = default;

    // Looks for an opener of the device other than this process; a look under
    // way is dropped.
    virtual void start(const QByteArray& device, Done done) = 0;
    // Looks for an opener that stays: `preferred` (the one told of so far)
    // if it does, else the first that does.
    virtual void startStaying(const QByteArray& device, qint64 preferred, Done done) = 0;
    // The look under way, if any, answers nothing.
    virtual void cancel() = 0;
    virtual bool isLooking() const = 0;
};
