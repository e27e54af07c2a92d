// SPDX-License-Identifier: MIT
#include "app/child_probe.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    // Rounded up, so that a remainder of 0.3 ms waits 1 ms; rounded down it would be 0 and end the
    // wait before the deadline. A deadline already past gives 0, never the negative timeout with
    // which poll() waits without limit.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

ChildProbe::ChildProbe(Probe probe, const std::string& target)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    child_ = fork();
    if (child_ == 0) {
        close(ends[0]);
        const char answer = probe(target) ? 'y' : 'n';
        const ssize_t written = write(ends[1], &answer, 1);
        _exit(written == 1 ? 0 : 1);  // no exit handlers of the parent's run
    }
    // The parent's write end has to go: while it stays open, a child that dies without answering
    // causes no end of file on the read end.
    close(ends[1]);
    if (child_ < 0)
        close(ends[0]);
    else
        answer_ = ends[0];
    // Stays true after End(), which lets Take() tell a child that never started (Yes) from one
    // already ended (No).
    started_ = answer_ >= 0;
}

ChildProbe::~ChildProbe()
{
    End();
}

ChildProbe::Result ChildProbe::Take()
{
    if (!started_)
        return Result::Yes;
    if (answer_ < 0)
        return Result::No;
    pollfd ready{answer_, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0)
        return Result::NoAnswer;
    char answer = 0;
    ssize_t got;
    do
        got = read(answer_, &answer, 1);
    while (got < 0 && errno == EINTR);
    End();
    return got == 1 && answer == 'y' ? Result::Yes : Result::No;
}

ChildProbe::Result ChildProbe::Await(std::chrono::steady_clock::time_point deadline)
{
    if (answer_ < 0)
        return Result::Yes;
    Result result = Result::NoAnswer;
    for (;;) {
        pollfd ready{answer_, POLLIN, 0};
        const int count = poll(&ready, 1, MillisecondsUntil(deadline));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        char answer = 0;
        const ssize_t got = read(answer_, &answer, 1);
        if (got < 0 && errno == EINTR)
            continue;
        result = got == 1 && answer == 'y' ? Result::Yes : Result::No;
        break;
    }
    End();
    return result;
}

void ChildProbe::End()
{
    if (answer_ >= 0)
        close(answer_);
    answer_ = -1;
    if (child_ <= 0)
        return;
    // Sent after an answer too; the waitpid() that follows then cannot wait long for the child,
    // and it leaves no zombie behind.
    kill(child_, SIGKILL);
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
}
