// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/platform_choice.h"

class SocketProbe;

// What keeps a platform that Qt tries from opening its window.
struct MissingPiece {
    enum class Kind {
        WaylandCompositor,  // no Wayland compositor answers on its socket
        WaylandPlugin,      // Qt has no Wayland platform plugin
        XDisplay,           // no X display, or it does not answer, or lacks the screen asked for
        UnknownPlatform,    // Qt has no platform plugin of that `name`
        NoPlatform,         // no platform named at all
        PlatformFailed,     // the platform `name` did not start in Qt
    };
    Kind kind;
    std::string name;
    bool operator==(const MissingPiece&) const = default;
};

// How long start-up waits for a server that took the connection and has not
// answered: after `notice` one line says that it waits, after `limit` the
// server counts as missing (a bus as left out).
struct DisplayWait {
    std::chrono::milliseconds notice;
    std::chrono::milliseconds limit;
};
// A display under load, or over a slow link, can take seconds; one that has not
// answered within half a minute will not.
inline constexpr DisplayWait StartupWait{std::chrono::seconds(3), std::chrono::seconds(30)};

// The display and the buses Qt will talk to, asked before the application
// object is made: without a display Qt aborts with a core dump, and it waits
// for ever on a server or bus that takes the connection and never answers. All
// are asked side by side, in process where the connection can be bounded, in a
// child process where it cannot (a host name to look up). A silent bus is left
// out for the run (Qt is told so through its environment), with a line saying
// so. Where the display passes, its X connection stays open until Release, so
// that the server does not reset between this check and Qt's own connection.
class DisplayCheck {
public:
    DisplayCheck(int argc, char** argv, EnvironmentLookup environment, DisplayWait wait);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // What the platforms Qt will try lack, in the order Qt tries them; empty
    // when one of them opens (or is a platform left to Qt).
    const std::vector<MissingPiece>& Missing() const { return missing_; }
    // The one line for standard error when something is missing.
    std::string Refusal() const;
    // The line for when Qt fails to start a platform all the same.
    std::string RefusalWhenQtFails() const;
    // Closes the connections held for Qt, once it has its own.
    void Release();

private:
    std::vector<PlatformCandidate> candidates_;
    std::string pluginPath_;
    std::vector<MissingPiece> missing_;
    std::vector<std::unique_ptr<SocketProbe>> held_;
};

// The one line on standard error naming the missing pieces; `platforms` are
// the platform names Qt has, named where a platform was unknown.
std::string NoDisplayMessage(const std::vector<MissingPiece>& missing,
                             const std::vector<std::string>& platforms = {});

// A server that closes the connection makes the next write to it fail with a
// signal that ends the program without a word. With that signal ignored the
// write fails plainly, and Qt reports the lost connection (before the window,
// with the line saying what is missing). Called once the check has passed.
void KeepRunningOnClosedConnections();
