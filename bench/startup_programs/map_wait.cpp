// SPDX-License-Identifier: MIT
// map_wait SETTLE_MS PROGRAM [ARG...]
// Starts PROGRAM on the X display of $DISPLAY and prints, on one line, the
// milliseconds from just before its start until the server maps its first
// top-level window, the milliseconds until the program first draws into that
// window (the first damage the X server reports on it: the first drawn
// pixels), and its peak resident memory in kB (VmHWM) SETTLE_MS after that.
// Then ends the program. Event-driven, so the figures are not rounded to a
// polling interval. Exit status 0 on success, 1 when no window came.
// map_wait --ready: exit status 0 once the display can be opened.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The program being timed; every way out of map_wait ends it first, so that a
// failed run never leaves it running on the display.
pid_t child = -1;

long PeakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void End(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    child = -1;
}

// A window can be gone, or be an InputOnly one (D-Bus's, for one), before its
// damage is asked for; such a refusal concerns only that window. Any other
// error ends the run.
int OnXError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadMatch || error->error_code == BadWindow
        || error->error_code == BadDrawable)
        return 0;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "map_wait: X error: %s\n", text);
    if (child > 0)
        End(child);
    std::_Exit(1);
}

int OnXConnectionLost(Display*)
{
    std::fprintf(stderr, "map_wait: the connection to the display was lost\n");
    if (child > 0)
        End(child);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--ready") == 0) {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return 1;
        XCloseDisplay(display);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_wait SETTLE_MS PROGRAM [ARG...] | map_wait --ready\n");
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXConnectionLost);
    // The server resets when the program of the run before leaves, and turns
    // away a connection that comes meanwhile: asked again a few times.
    Display* display = XOpenDisplay(nullptr);
    for (int attempt = 0; !display && attempt < 20; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        display = XOpenDisplay(nullptr);
    }
    if (!display) {
        std::fprintf(stderr, "map_wait: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "map_wait: the display has no DAMAGE extension\n");
        return 2;
    }
    // Every window made on the root window reports its making and mapping here.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Ended with map_wait however it ends, and never writing into map_wait's figures.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    if (pid < 0) {
        std::perror("map_wait: fork");
        return 2;
    }
    child = pid;

    const auto deadline = start + std::chrono::seconds(20);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    Window mapped = None;
    double mapMs = 0;
    while (true) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // Watched from its making, so that no drawing after the mapping is missed.
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect)
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            if (event.type == MapNotify && !event.xmap.override_redirect && mapped == None) {
                mapped = event.xmap.window;
                mapMs = ms;
            }
            if (event.type == damageEvent + XDamageNotify && mapped != None
                && reinterpret_cast<const XDamageNotifyEvent&>(event).drawable == mapped) {
                std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
                const long peak = PeakResidentKb(pid);
                End(pid);
                std::printf("%.3f %.3f %ld\n", mapMs, ms, peak);
                return 0;
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "map_wait: %s ended before mapping a window\n", argv[2]);
            return 1;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            End(pid);
            std::fprintf(stderr, "map_wait: no window of %s within 20 s\n", argv[2]);
            return 1;
        }
        poll(&connection, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    }
}
