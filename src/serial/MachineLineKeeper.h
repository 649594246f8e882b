#pragma once

#include "AheadKnowledge.h"
#include "HeldLine.h"
#include "LineKeeper.h"
#include "OpenerLook.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <chrono>

class LineWatch;
class QTimer;

// The line's safety on this machine: the kernel's console, the lock files
// and flock() checked from outside, other openers looked for off the window's
// thread, and only then our descriptor and flock() taken; while the port is
// open, later openers that stay told soon, and our lock file kept in place.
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
    // At most one look at the line's other openers per this span while the
    // port is open: a storm of opens costs little, and a reader that stays
    // is still named soon.
    static constexpr std::chrono::milliseconds kLookGap{1000};

    void lookForOthers();
    // Our own descriptor and flock() on the line; why not, if it failed.
    std::optional<PortFailure> takeLine();
    void aheadLooked(std::optional<qint64> opener);
    // Does what the knowledge of the line asks for next.
    void follow(AheadKnowledge::Then then);
    void deviceTouchedAhead();
    void deviceTouchedWhileKept();
    void paceLook();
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
    AheadKnowledge m_ahead; // of m_aheadDevice, while the port is closed
    bool m_kept = false;
    quint64 m_claims = 0;     // claims and releases so far
    QString m_lockFile;       // the port's own lock file, while kept
    QByteArray m_lockText;    // and what it says
    qint64 m_toldOf = 0;      // the other opener last told of
    QTimer* m_pace = nullptr; // the next look while kept
    QElapsedTimer m_lastLook; // since the last look while kept began
    bool m_lookDue = false;   // the line was touched since that look began
};
