#pragma once

#include "LinePlaces.h"
#include "PortFailure.h"
#include "PortWarning.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The line's safety around the port's own open, so that one line has one
// reader: what must hold before the port may touch the line, and what is
// watched while it is open. The machine's own in the program.
class LineKeeper : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes the line (`name` as COM n gives it, `device` where it leads)
    // without changing it, then looks for other programs that have it open
    // and keep it so: lookDone() tells, perhaps before this returns. A refusal known at once
    // is returned instead, and no lookDone() follows.
    virtual std::optional<PortFailure> claim(const QString& name, const QString& device,
                                             const LinePlaces& places) = 0;
    // The port is open on the line: other programs that open it too, and
    // the removal of our lock file, are watched for.
    virtual void keep() = 0;
    // Lets go of the line: a look under way answers nothing, the watch ends.
    virtual void release() = 0;
    // COM n stands for this device now, and the port is closed: the keeper
    // may look for its holders already, so that a later claim need not wait.
    virtual void lookAhead(const QString& device) { Q_UNUSED(device); }

Q_SIGNALS:
    // The look is done: what holds the line, nothing when it is free.
    void lookDone(const std::optional<PortFailure>& held);
    // While kept: another program has opened the line too; or, with nothing,
    // the programs that had have let it go.
    void othersChanged(const std::optional<PortWarning>& other);
};

// The machine's own keeper: on Linux the look at lock files, flock() and
// other openers; on Windows none, since the system keeps a port to one
// program itself.
std::unique_ptr<LineKeeper> makeMachineLineKeeper();
