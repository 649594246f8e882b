#pragma once

#include <QByteArray>

#include <atomic>
#include <optional>
#include <vector>

// The first process other than `self` that has the device (its real path, as
// /proc/PID/fd shows it) open, if we may see one: an ordinary user sees only
// the descriptors of their own processes. On a pseudo-terminal the process
// that holds its master is the cable's far end, not a reader, even when it
// holds the device end as well. Gives up, with nothing, once `cancelled` is
// set.
std::optional<qint64> otherOpener(const QByteArray& device, qint64 self,
                                  const std::atomic<bool>& cancelled);

// Every such process, in the order of their PIDs.
std::vector<qint64> otherOpeners(const QByteArray& device, qint64 self,
                                 const std::atomic<bool>& cancelled);

// Whether the process has the device open now.
bool holdsDevice(qint64 pid, const QByteArray& device);
