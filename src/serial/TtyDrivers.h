#pragma once

#include <QByteArray>

#include <optional>

// Whether a character device's number belongs to one of the kernel's terminal
// drivers, as /proc/tty/drivers lists them ("pty_slave /dev/pts 136
// 0-1048575 pty:slave"): a serial line is one, /dev/null is not. Nothing when
// the list says nothing (empty, unreadable).
std::optional<bool> isTerminalNumber(const QByteArray& drivers, unsigned major, unsigned minor);

// The same, from the machine's own list.
std::optional<bool> isTerminalDevice(unsigned major, unsigned minor);
