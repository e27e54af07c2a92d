// SPDX-License-Identifier: MIT
#include "app/platform_choice.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

std::string Value(EnvironmentLookup environment, const char* name)
{
    const char* value = environment(name);
    return value ? value : "";
}

// The value after `option` in the arguments (Qt takes "--name" for "-name" too),
// or null where it is not given.
const char* Argument(int argc, char** argv, std::string_view option)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.substr(0, 2) == "--")
            arg.remove_prefix(1);
        if (arg == option)
            return argv[i + 1];
    }
    return nullptr;
}

std::string PlatformNames(int argc, char** argv, EnvironmentLookup environment)
{
    if (const char* names = Argument(argc, argv, "-platform"))
        return names;
    const std::string names = Value(environment, "QT_QPA_PLATFORM");
    if (!names.empty())
        return names;
    if (environment("WAYLAND_DISPLAY") || Value(environment, "XDG_SESSION_TYPE") == "wayland")
        return "wayland;xcb";
    return "xcb";
}

// The -display argument, which the xcb platform reads, else DISPLAY.
std::string XDisplayName(int argc, char** argv, EnvironmentLookup environment)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0)
            return argv[i + 1];
    return Value(environment, "DISPLAY");
}

// WAYLAND_DISPLAY (an empty one too) or "wayland-0"; an absolute path as it
// stands, else in XDG_RUNTIME_DIR, without which there is no socket.
std::string WaylandSocket(EnvironmentLookup environment)
{
    const char* display = environment("WAYLAND_DISPLAY");
    const std::string name = display ? display : "wayland-0";
    if (!name.empty() && name.front() == '/')
        return name;
    const std::string folder = Value(environment, "XDG_RUNTIME_DIR");
    return folder.empty() ? "" : folder + "/" + name;
}

PlatformCandidate Candidate(std::string_view name, int argc, char** argv,
                            EnvironmentLookup environment)
{
    if (name == "xcb")
        return {PlatformCandidate::Kind::X11, XDisplayName(argc, argv, environment)};
    // A socket handed over by descriptor cannot be tried without taking it.
    if (name.substr(0, 7) == "wayland" && !environment("WAYLAND_SOCKET"))
        return {PlatformCandidate::Kind::Wayland, WaylandSocket(environment)};
    return {};
}

}  // namespace

std::vector<PlatformCandidate> PlatformsQtTries(int argc, char** argv,
                                                EnvironmentLookup environment)
{
    const std::string names = PlatformNames(argc, argv, environment);
    std::vector<PlatformCandidate> candidates;
    std::string_view rest = names;
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (!name.empty())
            candidates.push_back(Candidate(name, argc, argv, environment));
    }
    return candidates;
}
