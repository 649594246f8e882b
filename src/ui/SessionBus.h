#pragma once

// Started outside a desktop session, where no session bus runs, libdbus would
// autolaunch one (dbus-launch, which writes ~/.dbus/session-bus/) as soon as
// Qt looks for the screen reader's bus. This turns the session bus off in
// that case only: where DBUS_SESSION_BUS_ADDRESS is set or
// $XDG_RUNTIME_DIR/bus is a socket, nothing changes. Call before the
// application is made.
void keepSessionBusFromAutolaunching();
