// Start-up as a player sees it: launches a program and waits, on the X
// server, for the first top-level window to map (under a window manager, the
// frame it puts round the program's first window) and for the program's
// first drawing into one of its windows (told by the damage extension), then
// prints
//   MAP_MS MAP_KB PAINT_MS PAINT_KB
// the milliseconds from launch to each, and the program's peak memory
// (VmHWM) read at each moment; then ends the program. The server says when:
// no polling, so the figures do not move in steps.
//
//   build/bench/first_map PROGRAM [ARGUMENTS...]

#include "FrameProtocol.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int TimeoutMs = 30000;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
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
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "first_map: the X server has no damage extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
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
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";

    // Each top-level window the program makes is watched for drawing from its
    // creation on: the first drawing into any of them is the first paint. The
    // program's windows are told from the window manager's frames by their
    // ids, which the server hands out from one base per client; the first
    // window made after the launch is the program's.
    const std::uint32_t idMask = xcb_get_setup(c)->resource_id_mask;
    std::int64_t programBase = -1;
    double mapMs = -1, paintMs = -1;
    long mapKb = -1, paintKb = -1;
    pollfd server{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                const std::uint32_t base = created->window & ~idMask;
                if (programBase < 0)
                    programBase = base;
                if (base == programBase)
                    xcb_damage_create(c, xcb_generate_id(c), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            } else if (type == XCB_MAP_NOTIFY && mapMs < 0 &&
                       !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect) {
                mapMs = NowMs() - start;
                mapKb = PeakKb(statusFile);
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && paintMs < 0) {
                paintMs = NowMs() - start;
                paintKb = PeakKb(statusFile);
            }
            std::free(event);
            if (mapMs >= 0 && paintMs >= 0) {
                End(pid);
                std::printf("%.1f %ld %.1f %ld\n", mapMs, mapKb, paintMs, paintKb);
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
