// The time from exec to the window mapped: starts PROGRAM on processor CPU
// and prints the milliseconds from just before its exec to the X server's
// news that a top-level window of that process (by _NET_WM_PID) is mapped,
// then ends the program.
//   usage: bench_mapped CPU PROGRAM [ARGUMENT...]
// Needs DISPLAY; with no window manager, a top-level window is a child of
// the root window, whose mapping the root's substructure reports.
#include <xcb/xcb.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* x, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The process that says it owns WINDOW, or 0.
pid_t ownerOf(xcb_connection_t* x, xcb_window_t window, xcb_atom_t netWmPid)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("usage: bench_mapped CPU PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int cpu = std::atoi(argv[1]);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("bench_mapped: no display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = atom(x, "_NET_WM_PID");
    xcb_flush(x);

    const auto before = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(x),
                                                                         &std::free);
        if (!event) {
            std::fputs("bench_mapped: the display went away\n", stderr);
            return 1;
        }
        const auto mappedAt = std::chrono::steady_clock::now();
        if ((event->response_type & ~0x80) != XCB_MAP_NOTIFY)
            continue;
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
        if (map->override_redirect || ownerOf(x, map->window, netWmPid) != child)
            continue;
        std::printf("%.1f\n",
                    std::chrono::duration<double, std::milli>(mappedAt - before).count());
        break;
    }
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    xcb_disconnect(x);
    return 0;
}
