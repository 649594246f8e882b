// The far end of the line for bench/cpu-while-receiving: a pseudo-terminal
// whose device it prints ("DEVICE /dev/pts/N"), then telegrams "SYN F" on it
// at 300 bit/s, one character every 1/30 s, until it is told to end.
#include "PacedLine.h"
#include "PtyPair.h"

#include <csignal>
#include <cstdio>

int main()
{
    sigset_t ends;
    sigemptyset(&ends);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ends, nullptr); // also for the writer's thread

    PtyPair pty;
    std::printf("DEVICE %s\n", qPrintable(pty.device()));
    std::fflush(stdout);
    PacedLine line(pty);
    line.stream(QByteArrayLiteral("\x16"
                                  "F"));
    int signal = 0;
    sigwait(&ends, &signal);
    line.stop();
    return 0;
}
