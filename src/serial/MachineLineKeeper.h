#pragma once

#include "HeldLine.h"
#include "LineKeeper.h"
#include "OpenerLook.h"

#include <QByteArray>

class LineWatch;

// The line's safety on this machine: our descriptor and flock() taken first,
// the lock files and the kernel's console checked, other openers looked for
// off the window's thread; while the port is open, later openers told at
// once and our lock file kept in place.
class MachineLineKeeper : public LineKeeper {
    Q_OBJECT

public:
    explicit MachineLineKeeper(QObject* parent = nullptr);
    ~MachineLineKeeper() override;

    std::optional<PortFailure> claim(const QString& name, const QString& device,
                                     const LinePlaces& places) override;
    void keep() override;
    void release() override;

private:
    void lookAgain();
    void remakeLockFile();

    QString m_name;
    QString m_device;
    LinePlaces m_places;
    HeldLine m_held;
    OpenerLook m_look;
    LineWatch* m_watch = nullptr;
    QString m_lockFile;    // the port's own lock file, while kept
    QByteArray m_lockText; // and what it says
    qint64 m_toldOf = 0;   // the other opener last told of
};
