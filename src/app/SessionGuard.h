#pragma once

#include <memory>

class QTemporaryDir;

// What the program needs of a desktop session, made safe where none runs (a
// bare console, ssh, cron), so that it leaves nothing behind:
// - libdbus would autolaunch a session bus (dbus-launch, which writes
//   ~/.dbus/session-bus/) as soon as Qt looks for the screen reader's bus:
//   the session bus is turned off, unless DBUS_SESSION_BUS_ADDRESS is set or
//   $XDG_RUNTIME_DIR/bus is a socket;
// - without XDG_RUNTIME_DIR, Qt makes $TMPDIR/runtime-$USER and leaves it:
//   the program keeps a private runtime folder instead, for as long as the
//   guard lives;
// - a TMPDIR that names no folder is set aside, so that no folder is made
//   at the root instead.
// Make it before the application, and let it outlive it.
class SessionGuard {
public:
    SessionGuard();
    ~SessionGuard();
    SessionGuard(const SessionGuard&) = delete;
    SessionGuard& operator=(const SessionGuard&) = delete;

    // Removes what it made now, for an end that runs no destructor.
    void undo();

private:
    std::unique_ptr<QTemporaryDir> m_runtimeFolder;
};
