// SPDX-License-Identifier: MIT
// Preloaded into a program, makes it pause a moment before each write to a
// socket through writev or sendmsg (the X connection's writes), so that a
// server closing the connection at once has closed it by the time the program
// writes, whatever the program saw of it just before.

#include <ctime>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>

namespace {

void PauseBeforeSocket(int fd)
{
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode)) {
        const timespec pause{0, 300'000'000};
        nanosleep(&pause, nullptr);
    }
}

template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t writev(int fd, const iovec* parts, int count)
{
    static const auto next = Next<ssize_t (*)(int, const iovec*, int)>("writev");
    PauseBeforeSocket(fd);
    return next(fd, parts, count);
}

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags)
{
    static const auto next = Next<ssize_t (*)(int, const msghdr*, int)>("sendmsg");
    PauseBeforeSocket(fd);
    return next(fd, message, flags);
}
