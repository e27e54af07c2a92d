// SPDX-License-Identifier: MIT
#include "citydat/temporary_file.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {

// Makes a uniquely named file beside a target, which is then either renamed over the target or
// removed. Create records the name in static storage; Keep and the destructor clear that record,
// and the signal handler unlinks the name found there. The object tracks descriptor and name
// apart: after Close, fd_ is -1 while exists_ still says that a file waits to be renamed or
// removed.
constexpr std::array<int, 4> EndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The name the signal handler removes; only a handler and code that runs with
// the signals blocked touch it.
char pendingName[PATH_MAX];
volatile std::sig_atomic_t pendingNameSet = 0;

extern "C" void RemoveAndEnd(int signal)
{
    if (pendingNameSet)
        ::unlink(pendingName);
    // SA_RESETHAND restored the default action; it runs once the handler returns.
    ::raise(signal);
}

void InstallHandlers()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // With all four blocked while the handler runs, a second one cannot end the process before the
    // unlink, and the raised signal waits until the handler returns.
    for (const int s : EndingSignals)
        sigaddset(&action.sa_mask, s);
    for (const int s : EndingSignals) {
        struct sigaction old {};
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(s, &action, nullptr);
    }
}

// Holds the ending signals back while the file and its recorded name change together.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : EndingSignals)
            sigaddset(&set, s);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

void Record(const std::filesystem::path& path)
{
    const std::string& name = path.native();
    // Strictly less, because the terminating zero is copied too.
    const bool fits = name.size() < sizeof pendingName;
    if (fits)
        std::memcpy(pendingName, name.c_str(), name.size() + 1);
    pendingNameSet = fits ? 1 : 0;
}

}  // namespace

TemporaryFile::~TemporaryFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!exists_)
        return;
    const SignalsHeld held;
    ::unlink(path_.c_str());
    pendingNameSet = 0;
}

bool TemporaryFile::Create(const std::filesystem::path& file, std::string& error)
{
    InstallHandlers();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = file;
        path_ += ".tmp-" + std::to_string(random());
        // Held from before open until the name is recorded, so no signal falls between the two and
        // leaves the file behind.
        const SignalsHeld held;
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            exists_ = true;
            Record(path_);
            return true;
        }
        // Only a taken name is worth another random number.
        if (errno != EEXIST) {
            error = "cannot make a temporary file beside " + file.string() + ": "
                + std::strerror(errno);
            return false;
        }
    }
    error = "cannot find a free temporary name beside " + file.string();
    return false;
}

bool TemporaryFile::Close()
{
    const int fd = fd_;
    // Cleared whatever close returns, so that the destructor does not close the same number again.
    fd_ = -1;
    return ::close(fd) == 0;
}

bool TemporaryFile::Keep(const std::filesystem::path& file)
{
    const SignalsHeld held;
    // On failure exists_ stays true and the destructor still removes the file.
    if (::rename(path_.c_str(), file.c_str()) != 0)
        return false;
    exists_ = false;
    pendingNameSet = 0;
    return true;
}
