#pragma once

#include <QByteArray>

#include <optional>

// `sorvane --no-window` runs as sorvaned, the receiver beside it that needs
// no desktop's libraries: the same process (its PID, its signals, its exit
// status, its ends), the same arguments, its name in the system's process
// table as it was, and only the memory of a program without a window.
namespace handOver {

// In sorvane, asked for no window: the process becomes the sorvaned that
// stands beside the program's own file, told to read its command line as
// sorvane does. Returns only where there is none to become (Windows, no
// sorvaned there, one that cannot run): the program goes on without a
// window by itself.
void toTheReceiver(char* argv[]);

// In sorvaned: the process name that sorvane ran by when it handed itself
// over, taken out of the environment, so that nothing started later sees it.
std::optional<QByteArray> fromTheWindowProgram();

// The process takes back the name it ran by, which a program that holds the
// record or the line is named by.
void takeTheName(const QByteArray& name);

} // namespace handOver
