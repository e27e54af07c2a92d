// SPDX-License-Identifier: MIT
#include "support/program_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// The child is started with fork and exec rather than QProcess: Qt's process
// start asks the kernel for a pidfd, which qemu-user refuses, and the test
// programs of a build for another machine run under qemu-user.
namespace support {

QStringList Emulator()
{
    return QString::fromUtf8(OSAGO_TEST_EMULATOR).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

namespace {

class Fd {
public:
    Fd() = default;
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Reset(int fd)
    {
        Close();
        fd_ = fd;
    }
    void Close()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
    bool Open()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read.Reset(fds[0]);
        write.Reset(fds[1]);
        return true;
    }
};

// In the child: stdin, stdout and stderr in place, the folder, the caller's
// step, then the program. Reached only through exec or _exit.
[[noreturn]] void StartChild(const std::vector<std::string>& argv, const ProgramInput& input,
                             int in, int out, int err)
{
    if (!input.stdinFile.isEmpty()) {
        in = open(input.stdinFile.toLocal8Bit().constData(), O_RDONLY);
        if (in < 0)
            _exit(127);
    }
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        _exit(127);
    if (!input.workingDir.isEmpty() && chdir(input.workingDir.toLocal8Bit().constData()) != 0)
        _exit(127);
    if (input.inChild)
        input.inChild();
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Feeds `stdinText` and collects both outputs until the child closes them or
// the time is up; false when the time ran out.
bool Exchange(Fd& in, const QByteArray& stdinText, Fd& out, Fd& err, ProgramRun& r)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    qsizetype written = 0;
    if (stdinText.isEmpty())
        in.Close();
    while (out.get() >= 0 || err.get() >= 0) {
        pollfd fds[3] = {{in.get(), POLLOUT, 0}, {out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return false;
        if (fds[0].revents != 0) {
            const ssize_t n = write(in.get(), stdinText.constData() + written,
                                    static_cast<std::size_t>(stdinText.size() - written));
            written += n > 0 ? n : 0;
            if (n < 0 || written == stdinText.size())
                in.Close();
        }
        Fd* readers[2] = {&out, &err};
        QByteArray* sinks[2] = {&r.out, &r.err};
        for (int i = 0; i < 2; ++i) {
            if (fds[i + 1].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(readers[i]->get(), buffer, sizeof buffer);
            if (n > 0)
                sinks[i]->append(buffer, n);
            else if (n == 0 || errno != EINTR)
                readers[i]->Close();
        }
    }
    return true;
}

}  // namespace

ProgramRun RunProgram(const QString& program, const QStringList& args, const ProgramInput& input)
{
    std::vector<std::string> argv;
    for (const QString& word : Emulator() + QStringList{program} + args)
        argv.push_back(word.toLocal8Bit().toStdString());
    ProgramRun r;
    Pipe in, out, err;
    if (!in.Open() || !out.Open() || !err.Open())
        return r;
    std::signal(SIGPIPE, SIG_IGN);  // a child that stops reading its stdin
    const pid_t pid = fork();
    if (pid < 0)
        return r;
    if (pid == 0)
        StartChild(argv, input, in.read.get(), out.write.get(), err.write.get());
    in.read.Close();
    out.write.Close();
    err.write.Close();
    const bool ended = Exchange(in.write, input.stdinText, out.read, err.read, r);
    if (!ended)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status)) {
        r.out.clear();
        r.err.clear();
        return r;
    }
    r.exitCode = WEXITSTATUS(status);
    return r;
}

}  // namespace support
