// SPDX-License-Identifier: MIT
// The display check before the application object: which platforms Qt will try
// and on what, as Qt reads its arguments; the X display names; the questions
// put to a server in process, against a fake X server on an abstract socket; the
// waiting, the retrying and the holding of the connection; the child process
// that asks a server without waiting for ever; and the line that names what is
// missing. The real program against fake servers: tests/desktop/no_display.sh.

#include <QMap>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/child_probe.h"
#include "app/display_check.h"
#include "app/display_probes.h"
#include "app/platform_choice.h"
#include "app/socket_probe.h"

namespace {

// Compares the answers of the display check's parts with expected rows, in surroundings the tests
// control. The checked code reads its variables through FakeGetenv(), which looks in this map, so
// the DISPLAY of the machine at hand does not decide a result. Server tests start a FakeXServer,
// whose thread plays one Conduct per connection, while the test thread moves a SocketProbe on with
// Drive() or builds a whole DisplayCheck. The map is a global without a lock, so each test that
// needs it calls SetFakeEnvironment() before running the checked code.
QMap<QByteArray, QByteArray> fakeEnvironment;

// Keeps getenv's contract: null for a name that is not set, a pointer to an empty string for one
// set to nothing. The pointer leads into the map's own value, so it must not be used after the
// next SetFakeEnvironment().
char* FakeGetenv(const char* name)
{
    const auto it = fakeEnvironment.find(name);
    return it == fakeEnvironment.end() ? nullptr : it->data();
}

// Writes the candidates in order as one line that a data row can spell out. No candidates give an
// empty string, while wayland() is a Wayland candidate whose target is empty.
QString Describe(const std::vector<PlatformCandidate>& candidates)
{
    QStringList parts;
    for (const PlatformCandidate& candidate : candidates) {
        const QString target = QString::fromStdString(candidate.target);
        switch (candidate.kind) {
        case PlatformCandidate::Kind::X11: parts << QStringLiteral("x11(%1)").arg(target); break;
        case PlatformCandidate::Kind::Wayland:
            parts << QStringLiteral("wayland(%1)").arg(target);
            break;
        case PlatformCandidate::Kind::Other:
            parts << QStringLiteral("other(%1)").arg(QString::fromStdString(candidate.name));
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// True only when there is no child at all. For a running child waitpid() returns 0, and for an
// ended one not yet reaped it returns the child's number, so both leftovers are noticed.
bool NoChildLeft()
{
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

bool Yes(const std::string&)
{
    return true;
}
bool No(const std::string&)
{
    return false;
}
// _exit() skips exit handlers and stdio flushing, which belong to the test process. Called outside
// a child, this would end the whole test program.
bool DiesWithoutAnswer(const std::string&)
{
    _exit(3);
}
bool NeverAnswers(const std::string&)
{
    // pause() returns once a signal handler has run, so the loop is what keeps the child silent.
    for (;;)
        pause();
}
// Says yes to one exact string, which shows that the target given to ChildProbe reaches the
// function in the child.
bool TargetIsX0(const std::string& target)
{
    return target == ":0";
}

void SetFakeEnvironment(const QStringList& settings)
{
    // Settings of the previous row must not leak into this one.
    fakeEnvironment.clear();
    // Only the first = divides name from value, so a bus address such as
    // unix:path=/nonexistent/bus keeps its own =. WAYLAND_DISPLAY= stores an empty value, which
    // still counts as set.
    for (const QString& setting : settings)
        fakeEnvironment.insert(setting.section(QLatin1Char('='), 0, 0).toUtf8(),
                               setting.section(QLatin1Char('='), 1).toUtf8());
}

// argv as main() gets it, with the program's name first.
struct Arguments {
    explicit Arguments(const QStringList& arguments)
    {
        storage << "osago2006";
        for (const QString& argument : arguments)
            storage << argument.toUtf8();
        // The pointers are taken once the list is complete, and non-const data() gives the
        // writable characters that a char** promises. They lead into storage, so the object must
        // outlive every use of Values().
        for (QByteArray& argument : storage)
            pointers.push_back(argument.data());
        // argv ends with a null pointer that argc leaves out: for -platform xcb, Count() is 3
        // while pointers holds 4 entries.
        pointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(storage.size()); }
    char** Values() { return pointers.data(); }

    QByteArrayList storage;
    std::vector<char*> pointers;
};

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The reply to the connection set-up: accepted with `screens` screens, or
// refused (0) or asking for more authentication (2), as X servers write it.
std::string SetupReply(int status, int screens)
{
    std::string reply(8, '\0');
    reply[0] = static_cast<char>(status);
    // The accepted body is only the 32 bytes of fixed fields. The other text takes 12 bytes with
    // its closing zero, so that the length stays a multiple of four.
    std::string body = status == 1 ? std::string(32, '\0') : std::string("No protocol", 12);
    if (status == 1)
        body[20] = static_cast<char>(screens);
    // The header gives the body's length in units of four bytes: 32 bytes make 8 and the 12-byte
    // text makes 3. A larger number would leave the client waiting for the rest.
    reply[6] = static_cast<char>(body.size() / 4);
    return reply + body;
}

// What the fake server does with one connection, once the client has sent its
// opening: answer after `delay`, close at once, or say nothing.
struct Conduct {
    // Only Answer uses reply and delay. Silent differs from Close in that the connection stays
    // open, so the client has nothing but its own time limit to go by.
    enum Kind { Answer, Close, Silent } kind = Answer;
    std::string reply;
    std::chrono::milliseconds delay{0};
};

// An X server on the abstract socket of the first free display number from
// 400; connection i is handled as conduct[i] (the last one for the rest).
class FakeXServer {
public:
    // Needs at least one conduct, as Serve() falls back on the last. The socket is listening
    // before the constructor returns, so a client may connect even before the thread first runs.
    explicit FakeXServer(std::vector<Conduct> conduct) : conduct_(std::move(conduct))
    {
        for (display_ = 400; display_ < 500; ++display_) {
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(display_);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The first byte of sun_path stays zero, which makes the name abstract: no file
            // appears, and the name goes away with the socket.
            name.copy(address.sun_path + 1, name.size());
            listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // An abstract name is exactly as long as the address length says. The size of the
            // whole structure would bind a different name, padded with zeros, which clients would
            // not find.
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0
                && listen(listener_, 8) == 0)
                break;
            // A number that cannot be bound is given up with its socket, and the next one gets a
            // new socket.
            close(listener_);
            listener_ = -1;
        }
        // Started last, because the thread reads listener_ without a lock and needs its final
        // value.
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeXServer()
    {
        // The thread sees the flag after its current poll or the connection in hand. Descriptors
        // are closed only after the join, when it can no longer use them.
        stop_ = true;
        thread_.join();
        for (const int fd : kept_)
            close(fd);
        close(listener_);
    }

    std::string Name() const { return ":" + std::to_string(display_); }
    int Connections() const { return connections_; }
    // Whether the client still holds the connection the server answered last.
    bool AnsweredStillOpen()
    {
        const std::lock_guard guard(lock_);
        char byte;
        // Peeking without waiting tells the cases apart: EAGAIN means open with nothing to read,
        // while a connection the client has closed gives 0. Before the first answer the result is
        // false.
        return answered_ >= 0 && recv(answered_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0
            && errno == EAGAIN;
    }

private:
    void Serve()
    {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            // The 20 ms limit brings the loop back to stop_; waiting in accept() instead would
            // hold up the destructor's join for as long as no client came.
            if (poll(&ready, 1, 20) <= 0)
                continue;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            // Counted on accepting, so closed and silent connections count too. With the conducts
            // close, close, answer, connections 0 and 1 are closed, and 2 and any later ones are
            // answered.
            const Conduct& conduct =
                conduct_[std::min<std::size_t>(connections_++, conduct_.size() - 1)];
            char opening[256];
            // The opening is awaited for Close as well, so that the client is cut off after it has
            // asked.
            if (recv(fd, opening, sizeof opening, 0) <= 0 || conduct.kind == Conduct::Close) {
                close(fd);
                continue;
            }
            // Held through the delay and both writes until answered_ is set. A test that calls
            // AnsweredStillOpen() as soon as its client has the reply therefore waits here instead
            // of finding -1.
            const std::lock_guard guard(lock_);
            // Kept open until the destructor; closing it earlier would turn silence or half a
            // reply into a closed connection.
            kept_.push_back(fd);
            if (conduct.kind == Conduct::Silent)
                continue;
            std::this_thread::sleep_for(conduct.delay);
            // In two writes, as a reply may come in pieces.
            const std::size_t half = conduct.reply.size() / 2;
            // The 40-byte accepted reply goes out as 20 and 20 bytes, so the first piece ends
            // inside the body. MSG_NOSIGNAL keeps a client that has already left from ending the
            // tests with SIGPIPE.
            send(fd, conduct.reply.data(), half, MSG_NOSIGNAL);
            std::this_thread::sleep_for(5ms);
            send(fd, conduct.reply.data() + half, conduct.reply.size() - half, MSG_NOSIGNAL);
            answered_ = fd;
        }
    }

    std::vector<Conduct> conduct_;
    int display_ = 0;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex lock_;
    std::vector<int> kept_;
    int answered_ = -1;
    std::thread thread_;
};

// Plays the event loop for a probe, advancing it whenever its descriptor is ready. A result of
// Asking means that the deadline passed without a verdict.
SocketProbe::State Drive(SocketProbe& probe, Clock::time_point deadline)
{
    while (probe.Current() == SocketProbe::State::Asking && Clock::now() < deadline) {
        // Descriptor and events are asked for anew in each round, as they may change while the
        // probe advances.
        pollfd ready{probe.Descriptor(), probe.Events(), 0};
        if (poll(&ready, 1, 20) > 0)
            probe.Advance();
    }
    return probe.Current();
}

}  // namespace

// QTest columns and QFETCH need these types known to Qt's meta-type system, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(ChildProbe::Probe)
Q_DECLARE_METATYPE(ChildProbe::Result)
Q_DECLARE_METATYPE(std::vector<MissingPiece>)
Q_DECLARE_METATYPE(SocketProbe::State)
Q_DECLARE_METATYPE(std::vector<Conduct>)

class TestDisplayCheck : public QObject {
    Q_OBJECT

private slots:
    void platformsAsQtChoosesThem_data();
    void platformsAsQtChoosesThem();
    void xDisplayNamesAsLibxcbReadsThem_data();
    void xDisplayNamesAsLibxcbReadsThem();
    void xServerAnswerJudged_data();
    void xServerAnswerJudged();
    void nobodyListeningIsNoAtOnce();
    void checkWaitsRetriesAndHolds_data();
    void checkWaitsRetriesAndHolds();
    void connectionHeldUntilReleased();
    void silentBusLeftOut_data();
    void silentBusLeftOut();
    void childAnswersOrIsEnded_data();
    void childAnswersOrIsEnded();
    void childStillAskingIsEndedWithTheProbe();
    void lineNamesEachMissingPiece_data();
    void lineNamesEachMissingPiece();
};

// The tried column is in the form of Describe(), so a row fixes the order of the candidates as
// well as their targets.
void TestDisplayCheck::platformsAsQtChoosesThem_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tried");

    const QString run = QStringLiteral("XDG_RUNTIME_DIR=/run/u");
    // clang-format off
    QTest::newRow("nothing set") << QStringList{} << QStringList{} << "x11()";
    QTest::newRow("DISPLAY") << QStringList{"DISPLAY=:0"} << QStringList{} << "x11(:0)";
    QTest::newRow("WAYLAND_DISPLAY first")
        << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wl-1", run} << QStringList{}
        << "wayland(/run/u/wl-1) x11(:0)";
    // Set but empty still asks for Wayland: the empty name joined to the runtime folder leaves
    // /run/u/.
    QTest::newRow("empty WAYLAND_DISPLAY counts") << QStringList{"WAYLAND_DISPLAY=", run}
        << QStringList{} << "wayland(/run/u/) x11()";
    QTest::newRow("Wayland session, default socket") << QStringList{"XDG_SESSION_TYPE=wayland", run}
        << QStringList{} << "wayland(/run/u/wayland-0) x11()";
    QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11", run} << QStringList{}
        << "x11()";
    QTest::newRow("absolute socket") << QStringList{"WAYLAND_DISPLAY=/tmp/w"} << QStringList{}
        << "wayland(/tmp/w) x11()";
    // A relative name without XDG_RUNTIME_DIR gives no path, yet Wayland stays in the list with an
    // empty target.
    QTest::newRow("no runtime folder, no socket") << QStringList{"WAYLAND_DISPLAY=w"}
        << QStringList{} << "wayland() x11()";
    // WAYLAND_SOCKET hands over a connection that is already open, so there is no path to report
    // and the candidate is of the kind Other.
    QTest::newRow("socket by descriptor") << QStringList{"WAYLAND_DISPLAY=w", "WAYLAND_SOCKET=3"}
        << QStringList{} << "other(wayland) x11()";
    // A named platform replaces the default list: WAYLAND_DISPLAY adds nothing and no x11 follows.
    QTest::newRow("explicit offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen", "WAYLAND_DISPLAY=w"}
        << QStringList{} << "other(offscreen)";
    QTest::newRow("empty QT_QPA_PLATFORM") << QStringList{"QT_QPA_PLATFORM=", "DISPLAY=:1"}
        << QStringList{} << "x11(:1)";
    // Options after the colon are dropped, the empty entry is skipped and wayland-egl counts as
    // Wayland. The order is that of the list, so X11 comes first although WAYLAND_DISPLAY is set.
    QTest::newRow("list with options") << QStringList{"QT_QPA_PLATFORM=xcb:nograb;;wayland-egl",
                                                      "DISPLAY=:1", "WAYLAND_DISPLAY=/w"}
        << QStringList{} << "x11(:1) wayland(/w)";
    QTest::newRow("names in any case") << QStringList{"QT_QPA_PLATFORM=XCB;Offscreen"}
        << QStringList{} << "x11() other(offscreen)";
    QTest::newRow("unknown names kept") << QStringList{"QT_QPA_PLATFORM=garbage", "DISPLAY=:1"}
        << QStringList{} << "other(garbage)";
    QTest::newRow("-platform outweighs the variable") << QStringList{"QT_QPA_PLATFORM=offscreen"}
        << QStringList{"-platform", "xcb"} << "x11()";
    QTest::newRow("--platform") << QStringList{} << QStringList{"--platform", "offscreen"}
        << "other(offscreen)";
    QTest::newRow("the last -platform counts") << QStringList{}
        << QStringList{"-platform", "offscreen", "--platform", "xcb"} << "x11()";
    QTest::newRow("-platform list") << QStringList{"DISPLAY=:2"}
        << QStringList{"-platform", "garbage;xcb:nograb"} << "other(garbage) x11(:2)";
    // A list with only empty entries leaves nothing to try, unlike an empty QT_QPA_PLATFORM, which
    // falls back to the default.
    QTest::newRow("-platform with an empty list") << QStringList{"DISPLAY=:2"}
        << QStringList{"-platform", ";"} << "";
    QTest::newRow("-platform without a value") << QStringList{} << QStringList{"-platform"}
        << "x11()";
    // The trailing option changes nothing, so the earlier offscreen stands.
    QTest::newRow("a last -platform without a value is dropped") << QStringList{}
        << QStringList{"-platform", "offscreen", "-platform"} << "other(offscreen)";
    // -platformtheme swallows -platform as its value; offscreen is then a stray word and the
    // default remains.
    QTest::newRow("Qt's options take the next argument") << QStringList{}
        << QStringList{"-platformtheme", "-platform", "offscreen"} << "x11()";
    // With xcb chosen by the variable, -geometry swallows -platform, so offscreen is never read as
    // a platform. In the next row, with minimal, -geometry stands alone and -platform offscreen
    // takes effect.
    QTest::newRow("-geometry takes one on xcb") << QStringList{"QT_QPA_PLATFORM=xcb"}
        << QStringList{"-geometry", "-platform", "offscreen"} << "x11()";
    QTest::newRow("-geometry takes none elsewhere") << QStringList{"QT_QPA_PLATFORM=minimal"}
        << QStringList{"-geometry", "-platform", "offscreen"} << "other(offscreen)";
    QTest::newRow("\"--\" stops nothing") << QStringList{}
        << QStringList{"--", "-platform", "offscreen"} << "other(offscreen)";
    QTest::newRow("no \"=\" form") << QStringList{} << QStringList{"-platform=offscreen"} << "x11()";
    QTest::newRow("-display outweighs DISPLAY") << QStringList{"DISPLAY=:0"}
        << QStringList{"-display", "host:5.1"} << "x11(host:5.1)";
    QTest::newRow("--display") << QStringList{} << QStringList{"--display", ":7"} << "x11(:7)";
    QTest::newRow("the last -display counts") << QStringList{}
        << QStringList{"-display", ":1", "--display", ":2"} << "x11(:2)";
    QTest::newRow("-display after Qt's options") << QStringList{}
        << QStringList{"-platform", "xcb", "-display", ":3"} << "x11(:3)";
    // -name swallows -display, which leaves :5 a stray word and DISPLAY in force.
    QTest::newRow("-name takes the next argument") << QStringList{"DISPLAY=:0"}
        << QStringList{"-name", "-display", ":5"} << "x11(:0)";
    QTest::newRow("an empty -display is DISPLAY") << QStringList{"DISPLAY=:4"}
        << QStringList{"-display", ""} << "x11(:4)";
    // clang-format on
}

void TestDisplayCheck::platformsAsQtChoosesThem()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, tried);
    SetFakeEnvironment(environment);
    Arguments argv(arguments);

    QCOMPARE(Describe(PlatformsQtTries(argv.Count(), argv.Values(), FakeGetenv)), tried);
}

void TestDisplayCheck::xDisplayNamesAsLibxcbReadsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("read");  // protocol/host:display.screen, or "refused"
    QTest::newRow("local") << ":0"
                           << "/:0.0";
    QTest::newRow("screen") << ":12.3"
                            << "/:12.3";
    // The host is kept as written; the parser does not turn unix into an empty host or a protocol.
    QTest::newRow("unix host") << "unix:5"
                               << "/unix:5.0";
    QTest::newRow("protocol") << "tcp/127.0.0.1:3.1"
                              << "tcp/127.0.0.1:3.1";
    QTest::newRow("IPv6 in brackets") << "[::1]:2"
                                      << "/::1:2.0";
    // The last colon divides host from display, so ::1:2 is host ::1 and display 2, as with
    // brackets.
    QTest::newRow("IPv6 bare") << "::1:2"
                               << "/::1:2.0";
    QTest::newRow("host name") << "example.org:10"
                               << "/example.org:10.0";
    QTest::newRow("no colon") << "no-such-display"
                              << "refused";
    QTest::newRow("no number") << "host:"
                               << "refused";
    QTest::newRow("letters for a screen") << ":0.x"
                                          << "refused";
    // A dot promises a screen number, so leaving it out is refused, not read as screen 0.
    QTest::newRow("a dot without a screen") << ":1."
                                            << "refused";
    QTest::newRow("socket path, left to libxcb") << "/tmp/.X11-unix/X0"
                                                 << "refused";
}

void TestDisplayCheck::xDisplayNamesAsLibxcbReadsThem()
{
    QFETCH(QString, name);
    QFETCH(QString, read);
    const std::optional<XDisplayName> parsed = ParseXDisplayName(name.toStdString());
    // Spells out every parsed field, so a screen that was left out shows as .0.
    const QString got = parsed
        ? QStringLiteral("%1/%2:%3.%4")
              .arg(QString::fromStdString(parsed->protocol), QString::fromStdString(parsed->host))
              .arg(parsed->display)
              .arg(parsed->screen)
        : QStringLiteral("refused");
    QCOMPARE(got, read);
}

// The screen column is appended to the server's name, so .1 asks for the second screen. Closed is
// kept apart from No, since a server that hangs up may be resetting and worth another try.
void TestDisplayCheck::xServerAnswerJudged_data()
{
    QTest::addColumn<std::vector<Conduct>>("conduct");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<SocketProbe::State>("state");
    using State = SocketProbe::State;
    const Conduct accepted{Conduct::Answer, SetupReply(1, 1), 0ms};
    QTest::newRow("accepted") << std::vector{accepted} << "" << State::Yes;
    QTest::newRow("accepted, the screen there") << std::vector{accepted} << ".0" << State::Yes;
    QTest::newRow("no such screen") << std::vector{accepted} << ".1" << State::No;
    QTest::newRow("second of two screens")
        << std::vector{Conduct{Conduct::Answer, SetupReply(1, 2), 0ms}} << ".1" << State::Yes;
    QTest::newRow("refused") << std::vector{Conduct{Conduct::Answer, SetupReply(0, 0), 0ms}} << ""
                             << State::No;
    QTest::newRow("more authentication wanted")
        << std::vector{Conduct{Conduct::Answer, SetupReply(2, 0), 0ms}} << "" << State::No;
    QTest::newRow("closed without an answer")
        << std::vector{Conduct{Conduct::Close, "", 0ms}} << "" << State::Closed;
    // Sends 20 of the 40 bytes. The header promises 32 bytes of body but only 12 come, and the
    // connection stays open, so the probe must keep asking.
    QTest::newRow("only half a reply, then nothing")
        << std::vector{Conduct{Conduct::Answer, SetupReply(1, 1).substr(0, 20), 0ms}} << ""
        << State::Asking;
    QTest::newRow("silent") << std::vector{Conduct{Conduct::Silent, "", 0ms}} << ""
                            << State::Asking;
}

void TestDisplayCheck::xServerAnswerJudged()
{
    QFETCH(std::vector<Conduct>, conduct);
    QFETCH(QString, screen);
    QFETCH(SocketProbe::State, state);
    FakeXServer server(conduct);
    const std::unique_ptr<SocketProbe> probe = XDisplayProbe(server.Name() + screen.toStdString());
    QVERIFY(probe);
    // The rows that expect Asking use up the whole 500 ms; the others end as soon as the probe has
    // its verdict.
    QCOMPARE(Drive(*probe, Clock::now() + 500ms), state);
}

void TestDisplayCheck::nobodyListeningIsNoAtOnce()
{
    // Current() is read without any Drive(), so the answer must be there on construction: one name
    // has no listener, the other no colon and so no display number.
    for (const char* name : {"unix:499", "no-such-display"}) {
        const std::unique_ptr<SocketProbe> probe = XDisplayProbe(name);
        QVERIFY(probe);
        QCOMPARE(probe->Current(), SocketProbe::State::No);
    }
    QVERIFY(!XDisplayProbe("example.org:0"));  // a name to look up: asked in a child
}

void TestDisplayCheck::checkWaitsRetriesAndHolds_data()
{
    QTest::addColumn<std::vector<Conduct>>("conduct");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("connections");
    const Conduct accepted{Conduct::Answer, SetupReply(1, 1), 0ms};
    const Conduct closes{Conduct::Close, "", 0ms};
    QTest::newRow("at once") << std::vector{accepted} << true << 1;
    // 400 ms lies between the 100 ms and the 1500 ms of the wait used by the test.
    QTest::newRow("slower than the notice, within the limit")
        << std::vector{Conduct{Conduct::Answer, SetupReply(1, 1), 400ms}} << true << 1;
    QTest::newRow("resetting: closes twice, then answers")
        << std::vector{closes, closes, accepted} << true << 3;
    // The single conduct serves every connection, and the check gives up after its fifth. The
    // silent row expects one connection, because waiting is not a reason to connect again.
    QTest::newRow("closes every time") << std::vector{closes} << false << 5;
    QTest::newRow("silent") << std::vector{Conduct{Conduct::Silent, "", 0ms}} << false << 1;
}

void TestDisplayCheck::checkWaitsRetriesAndHolds()
{
    QFETCH(std::vector<Conduct>, conduct);
    QFETCH(bool, opens);
    QFETCH(int, connections);
    FakeXServer server(conduct);
    SetFakeEnvironment({QStringLiteral("DISPLAY=") + QString::fromStdString(server.Name())});
    Arguments argv({});
    const DisplayWait wait{100ms, 1500ms};

    // The clock is read around the constructor alone, which does all the asking before it returns.
    const Clock::time_point start = Clock::now();
    DisplayCheck check(argv.Count(), argv.Values(), FakeGetenv, wait);
    const auto took = Clock::now() - start;

    QCOMPARE(check.Missing().empty(), opens);
    if (!opens)
        QCOMPARE(check.Missing(), (std::vector<MissingPiece>{{MissingPiece::Kind::XDisplay, ""}}));
    QCOMPARE(server.Connections(), connections);
    // A silent server is waited for up to the limit, and no longer.
    if (conduct.front().kind == Conduct::Silent)
        QVERIFY(took >= wait.limit && took < wait.limit + 1s);
}

// The server resets when its last client leaves: the check's connection stays
// until Qt has its own.
void TestDisplayCheck::connectionHeldUntilReleased()
{
    FakeXServer server({Conduct{Conduct::Answer, SetupReply(1, 1), 0ms}});
    SetFakeEnvironment({QStringLiteral("DISPLAY=") + QString::fromStdString(server.Name())});
    Arguments argv({});
    DisplayCheck check(argv.Count(), argv.Values(), FakeGetenv, {100ms, 1s});
    QVERIFY(check.Missing().empty());
    // The answer has been judged by now, so an open connection here is one the check holds on
    // purpose.
    QVERIFY(server.AnsweredStillOpen());
    check.Release();
    // Tried repeatedly for up to two seconds, so that the closing need not be visible at the very
    // moment Release() returns.
    QTRY_VERIFY_WITH_TIMEOUT(!server.AnsweredStillOpen(), 2000);
}

void TestDisplayCheck::silentBusLeftOut_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("session bus") << QByteArray("DBUS_SESSION_BUS_ADDRESS");
    QTest::newRow("accessibility bus") << QByteArray("AT_SPI_BUS_ADDRESS");
}

void TestDisplayCheck::silentBusLeftOut()
{
    QFETCH(QByteArray, variable);
    // The fake server can stand for a bus because a silent one never sends a byte of any protocol.
    FakeXServer bus({Conduct{Conduct::Silent, "", 0ms}});
    // The bus at the fake server's abstract socket, after an address nobody listens on.
    const QString address =
        QStringLiteral("unix:path=/nonexistent/bus;unix:abstract=/tmp/.X11-unix/X")
        + QString::fromStdString(bus.Name().substr(1));
    // offscreen needs no display, so only the bus can hold up the check or appear as missing.
    SetFakeEnvironment({QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                        QString::fromLatin1(variable) + QLatin1Char('=') + address});
    // The check writes its result to the real environment, not the fake one; clearing it first
    // shows that the value found later was set by the check.
    qunsetenv(variable.constData());
    Arguments argv({});
    const DisplayWait wait{100ms, 600ms};

    const Clock::time_point start = Clock::now();
    DisplayCheck check(argv.Count(), argv.Values(), FakeGetenv, wait);

    QVERIFY(Clock::now() - start >= wait.limit);
    QVERIFY(check.Missing().empty());  // the window opens without it
    QCOMPARE(qgetenv(variable.constData()), QByteArray("disabled:"));
    // The unreachable first address did not end the search, and the silent second one was tried
    // just once.
    QCOMPARE(bus.Connections(), 1);
    // Later tests in this process would otherwise inherit the disabled bus.
    qunsetenv(variable.constData());
}

void TestDisplayCheck::childAnswersOrIsEnded_data()
{
    QTest::addColumn<ChildProbe::Probe>("probe");
    QTest::addColumn<ChildProbe::Result>("result");
    QTest::newRow("yes") << &Yes << ChildProbe::Result::Yes;
    QTest::newRow("no") << &No << ChildProbe::Result::No;
    QTest::newRow("the target reaches the child") << &TargetIsX0 << ChildProbe::Result::Yes;
    // A child that ends without a word counts as No; NoAnswer is left for one still running at the
    // deadline.
    QTest::newRow("dies without an answer") << &DiesWithoutAnswer << ChildProbe::Result::No;
    QTest::newRow("never answers") << &NeverAnswers << ChildProbe::Result::NoAnswer;
}

void TestDisplayCheck::childAnswersOrIsEnded()
{
    QFETCH(ChildProbe::Probe, probe);
    QFETCH(ChildProbe::Result, result);
    const auto start = std::chrono::steady_clock::now();

    ChildProbe child(probe, ":0");
    QCOMPARE(child.Await(start + std::chrono::milliseconds(300)), result);

    // Well above the 300 ms deadline to allow for a slow machine, yet enough to catch a wait that
    // never ends.
    QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(2));
    // The probe object still exists here, so Await() itself must have ended and reaped the child.
    QVERIFY(NoChildLeft());
}

void TestDisplayCheck::childStillAskingIsEndedWithTheProbe()
{
    {
        // Await() is never called, which leaves ending and reaping the child to the destructor at
        // the closing brace.
        ChildProbe child(&NeverAnswers, "");
    }
    QVERIFY(NoChildLeft());
}

void TestDisplayCheck::lineNamesEachMissingPiece_data()
{
    using Kind = MissingPiece::Kind;
    // The string in a piece matters only where a platform has to be named, as with garbage or
    // eglfs; the other kinds leave it empty.
    QTest::addColumn<std::vector<MissingPiece>>("missing");
    QTest::addColumn<QStringList>("platforms");
    QTest::addColumn<QString>("line");
    QTest::newRow("X display")
        << std::vector<MissingPiece>{{Kind::XDisplay, ""}} << QStringList{}
        << QStringLiteral(
               "Не удается открыть окно программы: нет дисплея X11 (DISPLAY не задан или "
               "недоступен).");
    // Pieces are joined by semicolons in the order given, with one full stop at the end.
    QTest::newRow("all three, in Qt's order")
        << std::vector<MissingPiece>{{Kind::WaylandCompositor, ""},
                                     {Kind::WaylandPlugin, ""},
                                     {Kind::XDisplay, ""}}
        << QStringList{}
        << QStringLiteral("Не удается открыть окно программы: нет композитора Wayland "
                          "(WAYLAND_DISPLAY не задан или недоступен); у Qt нет модуля платформы "
                          "Wayland (пакет qt6-wayland); нет дисплея X11 (DISPLAY не задан или "
                          "недоступен).");
    // A non-empty platforms list adds a last clause naming the modules there are; with an empty
    // list the clause is left out.
    QTest::newRow("unknown platforms, and those there are")
        << std::vector<MissingPiece>{{Kind::UnknownPlatform, "garbage"}, {Kind::XDisplay, ""}}
        << QStringList{"offscreen", "xcb"}
        << QStringLiteral("Не удается открыть окно программы: у Qt нет модуля платформы "
                          "«garbage»; нет дисплея X11 (DISPLAY не задан или недоступен); есть "
                          "модули платформ: offscreen, xcb.");
    QTest::newRow("none named")
        << std::vector<MissingPiece>{{Kind::NoPlatform, ""}} << QStringList{"xcb"}
        << QStringLiteral("Не удается открыть окно программы: не задана платформа Qt (-platform, "
                          "QT_QPA_PLATFORM); есть модули платформ: xcb.");
    QTest::newRow("a platform Qt could not start")
        << std::vector<MissingPiece>{{Kind::PlatformFailed, "eglfs"}} << QStringList{}
        << QStringLiteral("Не удается открыть окно программы: не запустилась платформа Qt "
                          "«eglfs».");
}

void TestDisplayCheck::lineNamesEachMissingPiece()
{
    QFETCH(std::vector<MissingPiece>, missing);
    QFETCH(QStringList, platforms);
    QFETCH(QString, line);
    std::vector<std::string> names;
    for (const QString& platform : platforms)
        names.push_back(platform.toStdString());
    // The whole line is compared, so any change to its wording or punctuation has to be made here
    // too.
    QCOMPARE(QString::fromStdString(NoDisplayMessage(missing, names)), line);
}

// Makes no application object, so the check runs in the same state as before Qt starts, and the
// tests need no display of their own.
QTEST_APPLESS_MAIN(TestDisplayCheck)
#include "test_display_check.moc"
