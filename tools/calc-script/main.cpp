// SPDX-License-Identifier: MIT
// calc-script: drives the calculator window's controller from a script, with the
// selection dialogs replaced by scripted answers, and prints snapshots.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "fakes/fake_window.h"
#include "fakes/script_parser.h"
#include "fakes/script_runner.h"

namespace {

constexpr int BadScript = 2;
constexpr int HandlerError = 1;

constexpr const char* Help =
    "Usage: calc-script [SCRIPT]\n"
    "Drives the calculator window's controller with fake controls and scripted\n"
    "dialog answers. Reads the script from SCRIPT, or from stdin without one, and\n"
    "prints a snapshot at each 'dump'. One action a line; blank lines and lines\n"
    "starting with '#' are skipped:\n"
    "  press Button1 accept ROW | cancel     vehicle type (rows 1-4, 6-16)\n"
    "  press Button2                         new calculation\n"
    "  press Button3 accept K1 K2 NAME | cancel\n"
    "  press Button4..Button7 accept ROW | cancel\n"
    "  click NAME                            Inostrannoe BukBox NoLimit KnBox JurLico Transit\n"
    "  pick KbmBox INDEX                     class 0-14\n"
    "  separator . | ,                       the locale's decimal separator\n"
    "  dump\n"
    "K1 and K2 are decimal numbers with a '.': one optional sign, digits with at\n"
    "most one point, an optional exponent (1.8, -0.5, 3e-1); no 'nan', 'inf',\n"
    "hexadecimal or second sign.\n"
    "\n"
    "The whole script is read before anything runs. A script that is a folder or\n"
    "cannot be opened or read, or a line that cannot be read, is reported on\n"
    "stderr as 'calc-script: FILE: reason' or 'calc-script: FILE:LINE: reason';\n"
    "then nothing is printed and the exit code is 2. An error inside the window's\n"
    "code ends the run with exit code 1.\n";

std::string Reason(int error)
{
    return error ? std::strerror(error) : "read error";
}

// Opens the script named on the command line; on failure `error` says why.
bool OpenScript(const std::string& path, std::ifstream& file, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder, not a script";
        return false;
    }
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file) {
        error = "cannot open: " + Reason(errno);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << Help;
        return 0;
    }
    if (argc > 2) {
        std::cerr << "usage: calc-script [SCRIPT]; see calc-script --help\n";
        return BadScript;
    }
    const std::string source = argc == 2 ? argv[1] : "<stdin>";
    std::ifstream file;
    std::string error;
    if (argc == 2 && !OpenScript(source, file, error)) {
        std::cerr << "calc-script: " << source << ": " << error << "\n";
        return BadScript;
    }
    std::istream& in = argc == 2 ? static_cast<std::istream&>(file) : std::cin;

    std::vector<ScriptAction> actions;
    try {
        errno = 0;
        actions = ParseScript(in);
    } catch (const ScriptError& e) {
        std::cerr << "calc-script: " << source << ":" << e.Line() << ": " << e.what() << "\n";
        return BadScript;
    }
    // A folder on stdin, or a failing device, reads as an early end of the script.
    if (in.bad() || (argc < 2 && std::ferror(stdin))) {
        std::cerr << "calc-script: " << source << ": cannot read: " << Reason(errno) << "\n";
        return BadScript;
    }

    FakeWindow window;
    for (const ScriptAction& a : actions) {
        try {
            RunScriptAction(a, window, std::cout);
        } catch (const std::exception& e) {
            std::cout.flush();
            std::cerr << "calc-script: " << source << ":" << a.Line << ": error: " << e.what()
                      << "\n";
            return HandlerError;
        }
    }
    std::cout.flush();
    return std::cout ? 0 : HandlerError;
}
