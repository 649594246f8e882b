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
//
// The look for other openers reads every descriptor of every process, so it
// is made ahead, while the port is closed, and kept true by watching the
// device: while nobody opens it, nobody can have come to hold it, and an open
// need not look again.
class MachineLineKeeper : public LineKeeper {
    Q_OBJECT

public:
    explicit MachineLineKeeper(QObject* parent = nullptr);
    ~MachineLineKeeper() override;

    std::optional<PortFailure> claim(const QString& name, const QString& device,
                                     const LinePlaces& places) override;
    void keep() override;
    void release() override;
    void lookAhead(const QString& device) override;

private:
    // What is known of the device's other openers while the port is closed.
    enum class Ahead {
        None,    // nothing: a claim must look
        Looking, // a look is under way
        Free,    // nobody else has it open, and nobody has opened it since
        Unknown, // somebody had it open, or has opened it since the look
    };

    // Refused: the line was opened exclusively by another program; that is
    // the failure, whether or not the look names the program.
    void lookForOthers(bool refused);
    void aheadLooked(std::optional<qint64> opener);
    void deviceTouchedAhead();
    void lookAgain();
    void remakeLockFile();

    QString m_name;
    QString m_device;
    LinePlaces m_places;
    HeldLine m_held;
    OpenerLook m_look;
    LineWatch* m_watch = nullptr;      // while kept
    LineWatch* m_aheadWatch = nullptr; // while closed
    QString m_aheadDevice;
    Ahead m_ahead = Ahead::None;
    bool m_awaitingAhead = false; // a claim waits for the look ahead
    bool m_kept = false;
    quint64 m_claims = 0;  // claims and releases so far
    QString m_lockFile;    // the port's own lock file, while kept
    QByteArray m_lockText; // and what it says
    qint64 m_toldOf = 0;   // the other opener last told of
};
