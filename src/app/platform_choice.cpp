// SPDX-License-Identifier: MIT
#include "app/platform_choice.h"

#include <algorithm>
#include <string_view>

namespace {

// Unset and empty look the same here; code that must tell them apart calls `environment` itself.
std::string Value(EnvironmentLookup environment, const char* name)
{
    const char* value = environment(name);
    return value ? value : "";
}

// Both spellings compare alike: "--platform" becomes "-platform". The view points into the
// argument, which must outlive it.
std::string_view OptionName(const char* argument)
{
    std::string_view option = argument;
    if (option.substr(0, 2) == "--")
        option.remove_prefix(1);
    return option;
}

// Qt's own options, read by QGuiApplication before any platform starts; -geometry
// and -title only while the platform named so far starts with "xcb".
bool TakesValue(std::string_view option, const std::string& platform)
{
    for (const std::string_view own : {"-platformpluginpath", "-platform", "-platformtheme",
                                       "-qwindowgeometry", "-qwindowicon", "-qwindowtitle"})
        if (option == own)
            return true;
    // The answer depends on argument order: in "-platform xcb -title T" the T is a value, but with
    // -title ahead of -platform it counts only if the default starts with "xcb".
    return (option == "-geometry" || option == "-title") && platform.rfind("xcb", 0) == 0;
}

// The xcb platform's options, read from what QGuiApplication left.
void ReadXcbArguments(const std::vector<const char*>& left, QtPlatformArguments& result)
{
    // The last -display wins. One without a value after it is ignored.
    for (std::size_t i = 0; i < left.size(); ++i) {
        const std::string_view option = OptionName(left[i]);
        const bool hasValue = i + 1 < left.size();
        if (option == "-display" && hasValue) {
            result.displayGiven = true;
            result.display = left[++i];
        } else if ((option == "-name" || option == "-visual") && hasValue) {
            // The value is skipped so that one that looks like an option, as in "-name -display",
            // is not read as one.
            ++i;
        }
    }
}

// An empty QT_QPA_PLATFORM counts as unset, while WAYLAND_DISPLAY counts as soon as it is set,
// even to nothing. The list is in the order of trying, Wayland first with xcb to fall back on.
std::string DefaultPlatforms(EnvironmentLookup environment)
{
    const std::string names = Value(environment, "QT_QPA_PLATFORM");
    if (!names.empty())
        return names;
    if (environment("WAYLAND_DISPLAY") || Value(environment, "XDG_SESSION_TYPE") == "wayland")
        return "wayland;xcb";
    return "xcb";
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
    // With "/run/user/1000" and no WAYLAND_DISPLAY this gives "/run/user/1000/wayland-0".
    return folder.empty() ? "" : folder + "/" + name;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Expects `name` in lower case and without its ":" arguments. Only "xcb" itself is an X11
// candidate, while anything that starts with "wayland" is a Wayland one.
PlatformCandidate Candidate(const std::string& name, const QtPlatformArguments& arguments,
                            EnvironmentLookup environment)
{
    if (name == "xcb") {
        // libxcb takes an empty name for DISPLAY.
        const std::string display = arguments.display;
        return {PlatformCandidate::Kind::X11,
                display.empty() ? Value(environment, "DISPLAY") : display, name};
    }
    // A socket handed over by descriptor cannot be tried without taking it.
    if (name.rfind("wayland", 0) == 0 && !environment("WAYLAND_SOCKET"))
        return {PlatformCandidate::Kind::Wayland, WaylandSocket(environment), name};
    // Other carries no address to ask; a Wayland platform with WAYLAND_SOCKET set ends up here
    // too.
    return {PlatformCandidate::Kind::Other, "", name};
}

}  // namespace

// `platform` is the default that holds until a -platform option replaces it; the last one wins.
// Arguments that are not Qt's own are collected for a second pass.
QtPlatformArguments ReadQtPlatformArguments(int argc, char** argv, const std::string& platform)
{
    QtPlatformArguments result;
    result.platform = platform;
    std::vector<const char*> left;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        const std::string_view option = OptionName(argv[i]);
        if (argv[i][0] != '-' || !TakesValue(option, result.platform)) {
            left.push_back(argv[i]);
            continue;
        }
        // The value is taken whatever it looks like, even with a leading dash. An option at the
        // very end has none and changes nothing.
        if (++i >= argc)
            break;
        if (option == "-platform") {
            result.platformGiven = true;
            result.platform = argv[i];
        } else if (option == "-platformpluginpath") {
            result.pluginPathGiven = true;
            result.pluginPath = argv[i];
        }
    }
    // This runs after the loop so that the values of Qt's own options can no longer be mistaken
    // for xcb's options.
    ReadXcbArguments(left, result);
    return result;
}

// "Wayland;xcb:a=b" gives "wayland" and then "xcb": entries are split at ';', cut at ':' and put
// in lower case. Empty entries are skipped and repeated ones kept; an empty list means that no
// platform was named.
std::vector<PlatformCandidate> PlatformsQtTries(int argc, char** argv,
                                                EnvironmentLookup environment)
{
    const QtPlatformArguments arguments =
        ReadQtPlatformArguments(argc, argv, DefaultPlatforms(environment));
    std::vector<PlatformCandidate> candidates;
    std::string_view rest = arguments.platform;
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        if (!entry.empty())
            candidates.push_back(
                Candidate(Lower(entry.substr(0, entry.find(':'))), arguments, environment));
    }
    return candidates;
}

std::string PlatformPluginPath(int argc, char** argv, EnvironmentLookup environment)
{
    // The default platform matters even when only the path is wanted, since it decides whether
    // -title and -geometry swallow the argument after them.
    const QtPlatformArguments arguments =
        ReadQtPlatformArguments(argc, argv, DefaultPlatforms(environment));
    // A path given on the command line wins even if it is empty.
    return arguments.pluginPathGiven ? arguments.pluginPath
                                     : Value(environment, "QT_QPA_PLATFORM_PLUGIN_PATH");
}
