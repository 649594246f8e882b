#pragma once

#include "AbstractLineWatch.h"
#include "AbstractLookTimer.h"
#include "AbstractOpenerLook.h"
#include "AheadKnowledge.h"
#include "HeldLine.h"
#include "KeptKnowledge.h"
#include "LineGuard.h"
#include "LineKeeper.h"

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

// The line's safety on this machine: the kernel's console, the lock files
// and flock() checked from outside, other openers looked for off the window's
// thread, and only then our descriptor and flock() taken; while the port is
// open, later openers that stay told soon, and our lock file kept in place.
//
// The look for other openers reads every descriptor of every process, so it
// is made ahead, while the port is closed, and kept true by watching the
// device: while nobody opens it, nobody can have come to hold it, and an open
// need not look again. What is known of the line and what follows is decided
// by AheadKnowledge while the port is closed and by KeptKnowledge while it is
// kept open; this does what they ask.
class MachineLineKeeper : public LineKeeper {
    Q_OBJECT

public:
    // What the keeper works through: the machine's own (machineParts()), or
    // a test's, which says what each of them sees.
    struct Parts {
        std::unique_ptr<AbstractLineWatch> watch;      // while kept
        std::unique_ptr<AbstractLineWatch> aheadWatch; // while closed
        std::unique_ptr<AbstractOpenerLook> look;
        std::unique_ptr<AbstractLookTimer> lookTimer; // while kept
        // The guard's checks from outside, and its take of the line.
        std::function<std::optional<PortFailure>(const LineGuard&)> check = &LineGuard::check;
        std::function<LineGuard::Claim(const LineGuard&)> take = &LineGuard::take;
        // At most one look at the line's other openers per this span while
        // the port is open: a storm of opens costs little, and a reader that
        // stays is still named soon.
        std::chrono::milliseconds lookGap{1000};
        // Where Qt Serial Port leaves our lock file.
        QStringList lockFolders = LinePlaces::machineLockFolders();
    };
    static Parts machineParts();

    explicit MachineLineKeeper(QObject* parent = nullptr);
    explicit MachineLineKeeper(Parts parts, QObject* parent = nullptr);
    ~MachineLineKeeper() override;

    std::optional<PortFailure> claim(const QString& name, const QString& device,
                                     const LinePlaces& places) override;
    void keep() override;
    void release() override;
    void lookAhead(const QString& device) override;

    // What is known of the line now.
    AheadKnowledge::State aheadState() const { return m_ahead.state(); }
    KeptKnowledge::State keptState() const { return m_kept.state(); }

private:
    LineGuard guard() const { return LineGuard(m_name, m_device, m_places); }
    void lookForOthers();
    // Our own descriptor and flock() on the line; why not, if it failed.
    std::optional<PortFailure> takeLine();
    // Does what the knowledge of the closed line asks for next.
    void follow(AheadKnowledge::Then then);
    // Does what the knowledge of the kept line asks for next.
    void follow(KeptKnowledge::Then then);
    void takeWhileKept(KeptKnowledge::Event event, qint64 opener = 0);
    void remakeLockFile();

    Parts m_parts;
    QString m_name;
    QString m_device;
    LinePlaces m_places;
    HeldLine m_held;
    QString m_aheadDevice;
    AheadKnowledge m_ahead; // of m_aheadDevice, while the port is closed
    KeptKnowledge m_kept;   // of m_device, while the port is kept open
    quint64 m_claims = 0;   // claims and releases so far
    QString m_lockFile;     // the port's own lock file, while kept
    QByteArray m_lockText;  // and what it says
};
