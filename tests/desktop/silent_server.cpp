// SPDX-License-Identifier: MIT
// A display server (or bus) that never answers: it accepts every connection and
// holds it open without writing a byte, so a client waiting for the server's
// first reply waits for ever. Or a slow one: it holds every connection until
// DELAY milliseconds after the first one came, then passes the bytes both ways
// between each and a real server's socket. The start-up tests point DISPLAY,
// WAYLAND_DISPLAY or a bus address at it.
//   silent_server x11 FIRST    a Unix socket /tmp/.X11-unix/XN, N the first free from FIRST
//   silent_server tcp FIRST    TCP on 127.0.0.1, port 6000+N, N the first free from FIRST
//   silent_server unix PATH    a Unix socket at PATH
//   silent_server slow FIRST DELAY SOCKET   as x11, answering through SOCKET DELAY ms
//                                           after the first connection
//   silent_server once FIRST SOCKET [CLOSE]   as x11, answering the first connection
//                                      through SOCKET and closing each later one at once,
//                                      or CLOSE ms after it came
// Once it listens it prints N (or PATH) on a line, then runs until killed; the
// socket and lock files it made go with it on SIGTERM, SIGINT or SIGHUP.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

char socketFile[sizeof(sockaddr_un::sun_path)];
char lockFile[64];

void RemoveSocketAndEnd(int)
{
    if (socketFile[0])
        unlink(socketFile);
    if (lockFile[0])
        unlink(lockFile);
    _exit(0);
}

// The lock file of display n, as X servers take it, so that an X server
// starting meanwhile (Xvfb -displayfd) passes this number by.
bool LockDisplay(int n)
{
    std::snprintf(lockFile, sizeof lockFile, "/tmp/.X%d-lock", n);
    const int fd = open(lockFile, O_WRONLY | O_CREAT | O_EXCL, 0444);
    if (fd < 0) {
        lockFile[0] = 0;
        return false;
    }
    char pid[16];
    const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
    const bool written = write(fd, pid, static_cast<size_t>(length)) == length;
    close(fd);
    if (!written) {
        // An empty lock (a full disk, say) would keep the number taken for good.
        unlink(lockFile);
        lockFile[0] = 0;
    }
    return written;
}

void Unlock()
{
    unlink(lockFile);
    lockFile[0] = 0;
}

bool ListenUnix(const std::string& path, int& fd)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    path.copy(socketFile, path.size());
    return listen(fd, 16) == 0;
}

bool ListenTcp(int port, int& fd)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    return listen(fd, 16) == 0;
}

// The first display number from `first` on that no X server has taken.
int ListenX11(const std::string& kind, int first, int& fd)
{
    mkdir("/tmp/.X11-unix", 01777);
    for (int n = first; n < first + 100; ++n) {
        if (!LockDisplay(n))
            continue;
        if (kind == "tcp" ? ListenTcp(6000 + n, fd)
                          : ListenUnix("/tmp/.X11-unix/X" + std::to_string(n), fd))
            return n;
        Unlock();
    }
    return -1;
}

[[noreturn]] void HoldEveryConnection(int fd)
{
    std::vector<int> held;
    for (;;) {
        const int connection = accept(fd, nullptr, nullptr);
        if (connection >= 0)
            held.push_back(connection);
    }
}

int ConnectUnix(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Bytes from one end to the other; false once either end is closed.
bool Pass(int from, int to)
{
    char buffer[65536];
    const ssize_t count = read(from, buffer, sizeof buffer);
    if (count <= 0)
        return false;
    for (ssize_t done = 0; done < count;) {
        const ssize_t written = write(to, buffer + done, static_cast<size_t>(count - done));
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A connection to close at a time: a client the "once" server turns away.
struct Closing {
    int fd;
    std::chrono::steady_clock::time_point at;
};

void CloseDue(std::vector<Closing>& closing)
{
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(closing, [now](const Closing& c) {
        if (c.at > now)
            return false;
        close(c.fd);
        return true;
    });
}

[[noreturn]] void AnswerLate(int fd, std::chrono::milliseconds delay, const std::string& server,
                             bool once, std::chrono::milliseconds closeAfter = {})
{
    bool answered = false;
    auto from = std::chrono::steady_clock::time_point::max();
    std::vector<int> waiting;
    std::vector<Closing> closing;
    std::vector<std::pair<int, int>> pairs;  // client, server
    for (;;) {
        CloseDue(closing);
        std::vector<pollfd> ready{{fd, POLLIN, 0}};
        for (const auto& [client, real] : pairs) {
            ready.push_back({client, POLLIN, 0});
            ready.push_back({real, POLLIN, 0});
        }
        const bool late = std::chrono::steady_clock::now() >= from;
        poll(ready.data(), ready.size(), !closing.empty() ? 10 : late ? -1 : 50);
        if (ready[0].revents & POLLIN) {
            const int connection = accept(fd, nullptr, nullptr);
            if (connection >= 0 && waiting.empty() && pairs.empty() && !answered)
                from = std::chrono::steady_clock::now() + delay;
            if (connection >= 0)
                waiting.push_back(connection);
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const short fromClient = ready[1 + 2 * i].revents,
                        fromServer = ready[2 + 2 * i].revents;
            auto& [client, real] = pairs[i];
            if ((fromClient && !Pass(client, real)) || (fromServer && !Pass(real, client))) {
                close(client);
                close(real);
                client = real = -1;
            }
        }
        std::erase_if(pairs, [](const auto& pair) { return pair.first < 0; });
        if (std::chrono::steady_clock::now() < from)
            continue;
        for (const int client : waiting) {
            if (once && answered)
                closing.push_back({client, std::chrono::steady_clock::now() + closeAfter});
            else
                pairs.push_back({client, ConnectUnix(server)});
            answered = true;
        }
        waiting.clear();
        CloseDue(closing);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bool slow = argc == 5 && std::strcmp(argv[1], "slow") == 0;
    const bool once = (argc == 4 || argc == 5) && std::strcmp(argv[1], "once") == 0;
    if (argc != 3 && !slow && !once) {
        std::fprintf(stderr,
                     "usage: silent_server x11|tcp FIRST | unix PATH | slow FIRST DELAY SOCKET | "
                     "once FIRST SOCKET [CLOSE]\n");
        return 2;
    }
    std::signal(SIGTERM, RemoveSocketAndEnd);
    std::signal(SIGINT, RemoveSocketAndEnd);
    std::signal(SIGHUP, RemoveSocketAndEnd);
    const std::string kind = argv[1];
    int fd = -1;
    if (kind == "unix") {
        if (!ListenUnix(argv[2], fd)) {
            std::perror(argv[2]);
            return 1;
        }
        std::printf("%s\n", argv[2]);
    } else {
        const int n = ListenX11(kind, std::atoi(argv[2]), fd);
        if (n < 0) {
            std::fprintf(stderr, "silent_server: no free display number\n");
            return 1;
        }
        std::printf("%d\n", n);
    }
    std::fflush(stdout);
    if (slow)
        AnswerLate(fd, std::chrono::milliseconds(std::atoi(argv[3])), argv[4], false);
    if (once)
        AnswerLate(fd, std::chrono::milliseconds(0), argv[3], true,
                   std::chrono::milliseconds(argc == 5 ? std::atoi(argv[4]) : 0));
    HoldEveryConnection(fd);
}
