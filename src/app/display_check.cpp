// SPDX-License-Identifier: MIT
#include "app/display_check.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include <poll.h>
#include <sys/stat.h>

#include "app/child_probe.h"
#include "app/display_probes.h"
#include "app/socket_probe.h"

namespace {

using Clock = std::chrono::steady_clock;
using Kind = PlatformCandidate::Kind;
using State = SocketProbe::State;

// Pending is the only state that changes. Silent comes from GiveUp() alone, so it means that the
// time ran out, while No means that the server was reached or tried and failed.
enum class Answer { Pending, Yes, No, Silent };

// A server that takes the connection and closes it at once may be resetting
// (an X server does when its last client leaves): asked again a few times.
constexpr int Retries = 4;
constexpr std::chrono::milliseconds RetryPause{100};

// One server asked: in process, in a child, or not at all (a fixed answer).
class Question {
public:
    using Make = std::function<std::unique_ptr<SocketProbe>()>;

    Question(Answer fixed, std::string what) : what_(std::move(what)), fixed_(fixed) {}
    // `first` is the first probe made, `make` makes those of the retries.
    Question(std::unique_ptr<SocketProbe> first, Make make, int retries, std::string what)
        : what_(std::move(what)), make_(std::move(make)), socket_(std::move(first)),
          retries_(retries)
    {
        // The first probe may be finished as soon as it is made, so its state is read now and not
        // after a first poll.
        Settle(Clock::now());
    }
    Question(std::unique_ptr<ChildProbe> child, std::string what)
        : what_(std::move(what)), child_(std::move(child))
    {}

    const std::string& What() const { return what_; }
    Answer Current() const { return fixed_; }
    // Gives null for a fixed answer or one that came from a child, since neither has a socket in
    // this process.
    std::unique_ptr<SocketProbe> TakeConnection() { return std::move(socket_); }

    pollfd Poll() const
    {
        // poll() skips a negative descriptor and reports no events for it, so a settled question
        // can keep its place in the array.
        if (fixed_ != Answer::Pending)
            return {-1, 0, 0};
        if (socket_)
            return {socket_->Descriptor(), socket_->Events(), 0};
        return {child_ ? child_->Descriptor() : -1, POLLIN, 0};
    }

    std::optional<Clock::time_point> RetryAt() const { return retryAt_; }

    // After a poll: `events` are those the descriptor reported.
    void Step(Clock::time_point now, short events)
    {
        if (fixed_ != Answer::Pending)
            return;
        if (child_) {
            // Take() polls with no timeout, so this is harmless when the child has written nothing
            // yet; the events are not needed.
            const ChildProbe::Result result = child_->Take();
            if (result != ChildProbe::Result::NoAnswer)
                fixed_ = result == ChildProbe::Result::Yes ? Answer::Yes : Answer::No;
            return;
        }
        if (retryAt_ && now >= *retryAt_) {
            // Cleared before Settle() runs below: if the new probe is closed as well, a retry time
            // still set would make Settle() return without counting the attempt.
            retryAt_.reset();
            socket_ = make_();
        } else if (events != 0) {
            socket_->Advance();
        }
        Settle(now);
    }

    void GiveUp()
    {
        if (fixed_ == Answer::Pending)
            fixed_ = Answer::Silent;
    }

private:
    void Settle(Clock::time_point now)
    {
        switch (socket_->Current()) {
        case State::Asking: return;
        case State::Yes: fixed_ = Answer::Yes; return;
        case State::No: fixed_ = Answer::No; return;
        case State::Closed:
            // Settle() runs after every poll, also while a closed probe waits for its retry.
            // Without this check each wakeup would spend a retry and push the time further away.
            if (retryAt_)
                return;
            if (retries_ > 0) {
                // With 4 retries a server is asked at most five times, with pauses of 100 ms, so
                // one that closes every connection is a No after 400 ms or a little more.
                --retries_;
                retryAt_ = now + RetryPause;
            } else {
                fixed_ = Answer::No;
            }
            return;
        }
    }

    std::string what_;
    Answer fixed_ = Answer::Pending;
    Make make_;
    std::unique_ptr<SocketProbe> socket_;
    std::unique_ptr<ChildProbe> child_;
    int retries_ = 0;
    std::optional<Clock::time_point> retryAt_;
};

std::string Quoted(const std::string& text)
{
    return "«" + text + "»";
}

Question AskX(const std::string& name)
{
    const std::string what = "дисплей X11 " + Quoted(name);
    if (name.empty())
        return {Answer::No, what};
    // A null probe means that this display cannot be asked over a socket in process; the question
    // then goes to a child, which may block without holding up the others.
    if (std::unique_ptr<SocketProbe> probe = XDisplayProbe(name))
        return {std::move(probe), [name] { return XDisplayProbe(name); }, Retries, what};
    return {std::make_unique<ChildProbe>(XDisplayOpens, name), what};
}

Question AskWayland(const std::string& path)
{
    const std::string what = "композитор Wayland " + Quoted(path);
    if (path.empty())
        return {Answer::No, what};
    // With no retries a closed connection is a No at once, and the empty `make` is never called
    // because no retry time is ever set.
    return {WaylandProbe(path), nullptr, 0, what};
}

// A bus that cannot be asked without blocking (a host name, a launcher) is
// left to Qt: Yes.
Question AskBus(const std::string& address, const std::string& what)
{
    std::unique_ptr<SocketProbe> probe = address.empty() ? nullptr : BusProbe(address);
    if (!probe)
        return {Answer::Yes, what};
    return {std::move(probe), nullptr, 0, what};
}

std::string Value(EnvironmentLookup environment, const char* name)
{
    const char* value = environment(name);
    return value ? value : "";
}

// DBUS_SESSION_BUS_ADDRESS, else the socket "bus" in XDG_RUNTIME_DIR, as libdbus finds it.
std::string SessionBusAddress(EnvironmentLookup environment)
{
    const std::string address = Value(environment, "DBUS_SESSION_BUS_ADDRESS");
    const std::string folder = Value(environment, "XDG_RUNTIME_DIR");
    struct stat socketFile {};
    // The order matters: an address that is set wins without a look at the disk. If there is no
    // socket either, the empty address is returned, and AskBus() turns it into a Yes.
    if (!address.empty() || folder.empty() || stat((folder + "/bus").c_str(), &socketFile) != 0
        || !S_ISSOCK(socketFile.st_mode))
        return address;
    return "unix:path=" + folder + "/bus";
}

std::string Seconds(std::chrono::milliseconds time)
{
    // Rounded up to whole seconds: a limit of 1500 ms is shown as 2.
    return std::to_string(std::chrono::ceil<std::chrono::seconds>(time).count()) + " с";
}

void Add(std::vector<MissingPiece>& missing, MissingPiece piece)
{
    // Two X11 candidates that both fail give one piece, in the place of the first; the message
    // keeps the order in which Qt tries the platforms.
    if (std::find(missing.begin(), missing.end(), piece) == missing.end())
        missing.push_back(piece);
}

// Set before the application object exists, so that Qt's connection to the bus fails at once.
constexpr char BusLeftOut[] = "disabled:";

struct Buses {
    Question session, accessibility;
};

void LeaveOutSilentBuses(Buses& buses, DisplayWait wait)
{
    // Only silence counts here. A bus that answered No keeps its address, since it fails quickly
    // and cannot hold up the start.
    if (buses.session.Current() == Answer::Silent) {
        setenv("DBUS_SESSION_BUS_ADDRESS", BusLeftOut, 1);
        std::fprintf(stderr,
                     "Шина сеанса D-Bus не ответила за %s: программа работает без нее, без "
                     "специальных возможностей.\n",
                     Seconds(wait.limit).c_str());
    }
    if (buses.accessibility.Current() == Answer::Silent) {
        setenv("AT_SPI_BUS_ADDRESS", BusLeftOut, 1);
        std::fprintf(stderr,
                     "Шина специальных возможностей AT-SPI не ответила за %s: программа работает "
                     "без специальных возможностей.\n",
                     Seconds(wait.limit).c_str());
    }
}

void SayWaiting(const std::vector<const Question*>& pending, DisplayWait wait)
{
    std::string names;
    for (const Question* question : pending)
        names += (names.empty() ? "" : ", ") + question->What();
    std::fprintf(stderr, "Ожидание до %s: медленно %s %s.\n", Seconds(wait.limit).c_str(),
                 pending.size() == 1 ? "отвечает" : "отвечают", names.c_str());
}

// The platforms as Qt tries them, each weighed by what its server answered.
class Weighing {
public:
    // `servers` runs parallel to `candidates`: entry i answers for candidate i. All three
    // arguments are kept by reference and must outlive this object.
    Weighing(const std::vector<PlatformCandidate>& candidates, std::vector<Question>& servers,
             const std::string& pluginPath)
        : candidates_(candidates), servers_(servers), pluginPath_(pluginPath)
    {}

    // What is missing, or nothing while a server that matters has not answered.
    std::optional<std::vector<MissingPiece>> Missing()
    {
        // Candidates are weighed strictly in order. With Wayland pending and X11 already at Yes
        // there is no verdict yet, because Qt would try Wayland first. An empty list means that
        // the window can open, nullopt that it is too early to tell.
        std::vector<MissingPiece> missing;
        if (candidates_.empty())
            Add(missing, {MissingPiece::Kind::NoPlatform, ""});
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            const PlatformCandidate& candidate = candidates_[i];
            if (candidate.kind == Kind::Other) {
                if (HasPlugin(candidate.name))
                    return std::vector<MissingPiece>{};  // left to Qt
                Add(missing, {MissingPiece::Kind::UnknownPlatform, candidate.name});
                continue;
            }
            const Answer answer = servers_[i].Current();
            if (answer == Answer::Pending)
                return std::nullopt;
            // Without its plugin Qt does not connect and goes on to the next platform.
            const bool plugin = candidate.kind == Kind::X11 || HasPlugin(candidate.name);
            if (answer == Answer::Yes && plugin)
                return std::vector<MissingPiece>{};
            if (answer != Answer::Yes)
                Add(missing,
                    {candidate.kind == Kind::X11 ? MissingPiece::Kind::XDisplay
                                                 : MissingPiece::Kind::WaylandCompositor,
                     ""});
            // Independent of the answer above: a Wayland candidate can lack both its compositor
            // and its plugin, and then adds two pieces.
            if (!plugin)
                Add(missing, {MissingPiece::Kind::WaylandPlugin, ""});
            // Qt would wait for ever on a server that does not answer.
            if (plugin && answer == Answer::Silent)
                break;
        }
        return missing;
    }

    // The servers still waited on for a verdict.
    std::vector<const Question*> Pending() const
    {
        std::vector<const Question*> pending;
        for (const Question& server : servers_)
            if (server.Current() == Answer::Pending)
                pending.push_back(&server);
        return pending;
    }

    const std::vector<std::string>& Plugins()
    {
        // The plugin folder is read on first need and once only, although Missing() runs again
        // after each poll.
        if (!plugins_)
            plugins_ = QtPlatformKeys(pluginPath_);
        return *plugins_;
    }

private:
    bool HasPlugin(const std::string& name)
    {
        // The binary search relies on QtPlatformKeys() returning the names sorted.
        return std::binary_search(Plugins().begin(), Plugins().end(), name);
    }

    const std::vector<PlatformCandidate>& candidates_;
    std::vector<Question>& servers_;
    const std::string& pluginPath_;
    std::optional<std::vector<std::string>> plugins_;
};

int MillisecondsUntil(Clock::time_point when, Clock::time_point now)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    // Never negative, as poll() would then wait without limit. The cap of a minute keeps the value
    // within an int; waking early does no harm, since AwaitAnswers() loops and works out the time
    // anew.
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

std::vector<Question> AskServers(const std::vector<PlatformCandidate>& candidates)
{
    std::vector<Question> servers;
    for (const PlatformCandidate& candidate : candidates) {
        if (candidate.kind == Kind::X11)
            servers.push_back(AskX(candidate.target));
        else if (candidate.kind == Kind::Wayland)
            servers.push_back(AskWayland(candidate.target));
        else
            servers.emplace_back(Answer::Yes, "");  // not asked: left to Qt
    }
    return servers;
}

// One poll of every question, until `wake` at the latest or a retry's time.
void PollOnce(const std::vector<Question*>& asked, Clock::time_point wake)
{
    std::vector<pollfd> ready;
    for (const Question* question : asked) {
        ready.push_back(question->Poll());
        if (question->RetryAt())
            wake = std::min(wake, *question->RetryAt());
    }
    // The result is not needed: if a signal interrupts the poll, the events stay 0 as Poll() set
    // them, and only due retries and child answers move on.
    poll(ready.data(), ready.size(), MillisecondsUntil(wake, Clock::now()));
    // Read again after the poll, so that a retry which became due during the wait is made in this
    // round.
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < asked.size(); ++i)
        asked[i]->Step(now, ready[i].revents);
}

// Until the platforms are weighed and the buses have answered, or the limit;
// what is still waited on after the notice time is named once.
void AwaitAnswers(Weighing& weighing, const std::vector<Question*>& asked,
                  const std::vector<const Question*>& buses, DisplayWait wait,
                  Clock::time_point start)
{
    bool noticed = false;
    for (;;) {
        const Clock::time_point now = Clock::now();
        // Once there is a verdict, servers still pending no longer matter and are not waited for
        // or named; the buses are waited for in any case.
        std::vector<const Question*> pending =
            weighing.Missing() ? std::vector<const Question*>{} : weighing.Pending();
        for (const Question* bus : buses)
            if (bus->Current() == Answer::Pending)
                pending.push_back(bus);
        if (pending.empty() || now >= start + wait.limit)
            return;
        if (!noticed && now >= start + wait.notice) {
            SayWaiting(pending, wait);
            noticed = true;
        }
        // The first wait ends at the notice time so that the message can be written; after that
        // only the limit counts. With a notice of 2 s and a limit of 10 s the wakes are at 2 s and
        // 10 s after the start, unless an answer or a retry comes sooner.
        PollOnce(asked, start + (noticed ? wait.limit : wait.notice));
    }
}

const char* PieceText(MissingPiece::Kind kind)
{
    switch (kind) {
    case MissingPiece::Kind::WaylandCompositor:
        return "нет композитора Wayland (WAYLAND_DISPLAY не задан или недоступен)";
    case MissingPiece::Kind::WaylandPlugin:
        return "у Qt нет модуля платформы Wayland (пакет qt6-wayland)";
    case MissingPiece::Kind::XDisplay: return "нет дисплея X11 (DISPLAY не задан или недоступен)";
    // Ends in a space because NoDisplayMessage() appends the quoted name; the same holds for
    // PlatformFailed.
    case MissingPiece::Kind::UnknownPlatform: return "у Qt нет модуля платформы ";
    case MissingPiece::Kind::NoPlatform:
        return "не задана платформа Qt (-platform, QT_QPA_PLATFORM)";
    case MissingPiece::Kind::PlatformFailed: return "не запустилась платформа Qt ";
    }
    return "";
}

}  // namespace

DisplayCheck::DisplayCheck(int argc, char** argv, EnvironmentLookup environment, DisplayWait wait)
    : candidates_(PlatformsQtTries(argc, argv, environment)),
      pluginPath_(PlatformPluginPath(argc, argv, environment))
{
    // Taken before the servers are asked, so time spent in making the first probes counts towards
    // the limit.
    const Clock::time_point start = Clock::now();
    std::vector<Question> servers = AskServers(candidates_);
    Buses buses{
        AskBus(SessionBusAddress(environment), "шина сеанса D-Bus"),
        AskBus(Value(environment, "AT_SPI_BUS_ADDRESS"), "шина специальных возможностей AT-SPI")};
    Weighing weighing(candidates_, servers, pluginPath_);
    // These pointers lead into `servers` and `buses`, so neither may grow or move from here on.
    std::vector<Question*> asked{&buses.session, &buses.accessibility};
    for (Question& server : servers)
        asked.push_back(&server);

    AwaitAnswers(weighing, asked, {&buses.session, &buses.accessibility}, wait, start);
    // Has to come before the two steps below: it turns every Pending into Silent, which
    // LeaveOutSilentBuses() looks for and which ensures that Missing() returns a list.
    for (Question* question : asked)
        question->GiveUp();
    LeaveOutSilentBuses(buses, wait);
    missing_ = *weighing.Missing();
    if (!missing_.empty())
        return;
    // Connections that answered Yes stay open until Release(). For an X server this matters, as it
    // may reset when its last client leaves, just before Qt connects. The other probes end with
    // `servers`.
    for (Question& server : servers)
        if (server.Current() == Answer::Yes)
            if (std::unique_ptr<SocketProbe> connection = server.TakeConnection())
                held_.push_back(std::move(connection));
}

DisplayCheck::~DisplayCheck() = default;

std::string DisplayCheck::Refusal() const
{
    // The list of available plugins helps only when the platform's name is at fault, so the folder
    // is read just for those kinds.
    const bool platforms = std::any_of(missing_.begin(), missing_.end(), [](const MissingPiece& p) {
        return p.kind == MissingPiece::Kind::UnknownPlatform
            || p.kind == MissingPiece::Kind::NoPlatform;
    });
    return NoDisplayMessage(missing_,
                            platforms ? QtPlatformKeys(pluginPath_) : std::vector<std::string>{});
}

std::string DisplayCheck::RefusalWhenQtFails() const
{
    // Built from the candidates alone: here the check had passed and Qt still failed, so the
    // answers explain nothing and each platform tried is named.
    std::vector<MissingPiece> failed;
    for (const PlatformCandidate& candidate : candidates_) {
        if (candidate.kind == Kind::X11)
            Add(failed, {MissingPiece::Kind::XDisplay, ""});
        else if (candidate.kind == Kind::Wayland)
            Add(failed, {MissingPiece::Kind::WaylandCompositor, ""});
        else
            Add(failed, {MissingPiece::Kind::PlatformFailed, candidate.name});
    }
    if (failed.empty())
        failed.push_back({MissingPiece::Kind::NoPlatform, ""});
    return NoDisplayMessage(failed);
}

void DisplayCheck::Release()
{
    // Destroys the probes held since the constructor; calling it again does nothing.
    held_.clear();
}

std::string NoDisplayMessage(const std::vector<MissingPiece>& missing,
                             const std::vector<std::string>& platforms)
{
    // Pieces are joined by semicolons and plugin names by commas. With one unknown platform "foo"
    // and the plugins wayland and xcb, the line names «foo», then lists "wayland, xcb" and ends in
    // a full stop.
    std::string line = "Не удается открыть окно программы: ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        line += (i ? "; " : "") + std::string(PieceText(missing[i].kind));
        if (missing[i].kind == MissingPiece::Kind::UnknownPlatform
            || missing[i].kind == MissingPiece::Kind::PlatformFailed)
            line += Quoted(missing[i].name);
    }
    if (!platforms.empty()) {
        line += "; есть модули платформ: ";
        for (std::size_t i = 0; i < platforms.size(); ++i)
            line += (i ? ", " : "") + platforms[i];
    }
    return line + ".";
}

void KeepRunningOnClosedConnections()
{
    // Writing to a socket or pipe whose other end is closed then fails with EPIPE, an error the
    // caller can handle, instead of ending the process. The setting holds for the whole process.
    std::signal(SIGPIPE, SIG_IGN);
}
