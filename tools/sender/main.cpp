// sorvane-sender: sends command telegrams on a serial line or on a
// pseudo-terminal that it makes, paced as at 300 bit/s.

#include "Line.h"
#include "Script.h"
#include "Transmitter.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: sorvane-sender (--device PATH | --pty) [--repeat] [--fast] WORD...\n"
    "       sorvane-sender --help\n"
    "  WORD: C (one telegram: SYN, C), C*N (N telegrams), NNNms (a pause)\n"
    "  e.g.  sorvane-sender --pty --repeat F*15 1500ms P*15 1500ms\n";

// What --help adds to the usage.
constexpr const char* kHelp =
    "\n"
    "Sends command telegrams on a serial line as a far end does, one character\n"
    "every 1/30 s as at 300 bit/s, to try the receiver on a real line or on a\n"
    "virtual one.\n"
    "\n"
    "Options:\n"
    "  --device PATH  sends on the serial device PATH (for example /dev/ttyUSB0),\n"
    "                 set to 300 bit/s, 8 data bits, no parity, 1 stop bit, raw.\n"
    "  --pty          makes a virtual line (a pseudo-terminal) and sends on it.\n"
    "                 Its first line on standard output is\n"
    "                   DEVICE /dev/pts/N\n"
    "                 naming the device end that the receiver opens\n"
    "                 (sorvane --com1 /dev/pts/N). What is sent while nobody has\n"
    "                 that end open is lost, as on a cable; once the script is\n"
    "                 sent, the sender waits for the receiver to read it, while\n"
    "                 the receiver keeps reading (5 s at most without a read).\n"
    "  --repeat       plays the script again and again, until ended (Ctrl-C,\n"
    "                 SIGTERM).\n"
    "  --fast         sends without the 300 bit/s pacing.\n"
    "  --help         prints this help and exits.\n"
    "\n"
    "Script words, played in order:\n"
    "  C      one telegram: the synchronisation character (code 22), then C\n"
    "  C*N    N telegrams of C, N from 1 to 1000000\n"
    "  NNNms  a pause of NNN milliseconds, from 1 to 3600000\n"
    "\n"
    "Command characters:\n"
    "  F  device 1 switched on     P  device 1 switched off\n"
    "  Z  device 2 switched on     d  device 2 switched off\n"
    "Any other character is sent as it is: the receiver then puts the device\n"
    "lamps out.\n"
    "\n"
    "Exit status: 0 when the script was sent or a signal ended the sender; 1 when\n"
    "the line cannot be opened or written; 2 for a mistake in the options or the\n"
    "script.\n";

std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free); // so the handler may set it

extern "C" void requestStop(int)
{
    g_stop = true;
}

void installSignals()
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: sleeps and writes return at once
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Writes go to a tty, never a pipe, but a closed stdout must not kill us.
    signal(SIGPIPE, SIG_IGN);
}

struct Options {
    bool help = false;
    std::optional<std::string> device;
    bool pty = false;
    bool repeat = false;
    bool fast = false;
    std::vector<std::string> words;
};

// The options, or nothing after a usage error has been reported.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    bool wordsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (wordsOnly || !arg.starts_with("--")) {
            options.words.emplace_back(arg);
        } else if (arg == "--") {
            wordsOnly = true;
        } else if (arg == "--device" && i + 1 < argc) {
            options.device = argv[++i];
        } else if (arg == "--help") {
            options.help = true;
            return options; // whatever follows
        } else if (arg == "--pty") {
            options.pty = true;
        } else if (arg == "--repeat") {
            options.repeat = true;
        } else if (arg == "--fast") {
            options.fast = true;
        } else {
            std::fprintf(stderr, "sorvane-sender: %s %.*s\n",
                         arg == "--device" ? "missing PATH after" : "unknown option",
                         int(arg.size()), arg.data());
            return std::nullopt;
        }
    }
    if (options.pty == options.device.has_value()) {
        std::fputs("sorvane-sender: give either --device PATH or --pty\n", stderr);
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    // The whole script is read before the line is touched: nothing is sent
    // from a script with a mistake in it.
    const Script script = parseScript(options->words);
    if (!script.error.empty()) {
        std::fprintf(stderr, "sorvane-sender: %s\n", script.error.c_str());
        return 2;
    }

    installSignals();
    std::string error;
    std::optional<Line> line =
        options->pty ? Line::openPty(error) : Line::openDevice(*options->device, error);
    if (!line) {
        std::fprintf(stderr, "sorvane-sender: %s\n", error.c_str());
        return 1;
    }
    if (options->pty) {
        std::printf("DEVICE %s\n", line->devicePath().c_str());
        std::fflush(stdout);
    }

    Transmitter transmitter(
        *line, options->fast ? Transmitter::Pacing::Fast : Transmitter::Pacing::LineRate, g_stop);
    do {
        if (!transmitter.play(script.steps)) {
            std::fprintf(stderr, "sorvane-sender: %s\n", line->lastError().c_str());
            return 1;
        }
    } while (options->repeat && !g_stop);

    if (!g_stop)
        line->drain(g_stop);
    if (g_stop)
        line->discard(); // also after a drain cut short by the signal
    return 0;
}
