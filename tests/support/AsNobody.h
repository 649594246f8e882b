#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>
#include <utility>

// Root may open every device; what an ordinary user meets is tried by running
// one test row again as the user nobody.
inline constexpr uid_t kNobody = 65534;

// Whether this process is that second run.
bool runningAsNobody();

// Runs the test row ("function" or "function:row") of this test program again
// as nobody, with these variables added, and checks that it passed there and
// said why the port did not open ("tool tip:" in its output, which is shown).
// The checkout may lie where nobody cannot go (a private home, a fresh
// temporary folder), so a copy of the program runs from a folder of its own.
// The run has these supplementary groups, none when empty.
// Skips, saying why, where the machine cannot do it. Call it last in a test.
void verifyRowAsNobody(const QString& testRow,
                       const QList<std::pair<QString, QString>>& variables = {},
                       const QList<gid_t>& groups = {});
