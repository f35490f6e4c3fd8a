// Start-up as a player sees it: launches a program and waits, on the X
// server, for the first top-level window to map (under a window manager, the
// frame it puts round the program's first window), then prints
//   MS KB
// the milliseconds from launch to that map, and the program's peak memory
// (VmHWM) read at that moment; then ends the program. The server says when
// the window maps: no polling, so the figure does not move in steps.
//
//   build/bench/first_map PROGRAM [ARGUMENTS...]

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

constexpr int TimeoutMs = 30000;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long PeakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = -1;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_map PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first_map: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server listens for maps before the program starts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(xcb_get_file_descriptor(c));
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (pid < 0)
        return 1;

    pollfd server{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool mapped =
                (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped) {
                const double ms = NowMs() - start;
                const long kb = PeakKb(pid);
                End(pid);
                std::printf("%.1f %ld\n", ms, kb);
                return 0;
            }
        }
        if (xcb_connection_has_error(c) || NowMs() - start > TimeoutMs ||
            waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "first_map: %s showed no window\n", argv[1]);
            End(pid);
            return 1;
        }
        poll(&server, 1, 100);
    }
}
