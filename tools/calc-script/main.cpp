// SPDX-License-Identifier: MIT
// calc-script: drives the calculator window's controller from a script, with the
// selection dialogs replaced by scripted answers, and prints snapshots.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/input_file.h"
#include "common/line_reader.h"
#include "common/visible_text.h"
#include "fakes/fake_window.h"
#include "fakes/script_parser.h"
#include "fakes/script_runner.h"
#include "tables/coefficient_tables.h"
#include "tables/vehicle_types.h"

namespace {

// Also returned for too many arguments. No action of the script has run when this code is given.
constexpr int BadScript = 2;
// Also the result when standard output has failed by the end of the run.
constexpr int HandlerError = 1;

// Help() puts the lines for the buttons, boxes and classes between this text and HelpEnd, so this
// part has to end with a line break.
constexpr const char* HelpStart =
    "Usage: calc-script [SCRIPT]\n"
    "Drives the calculator window's controller with fake controls and scripted\n"
    "dialog answers. Reads the script from SCRIPT, or from stdin without one, and\n"
    "prints a snapshot at each 'dump'. One action a line; blank lines and lines\n"
    "starting with '#' are skipped:\n";

constexpr const char* HelpEnd =
    "  separator . | ,                       the locale's decimal separator\n"
    "  dump                                  print a snapshot\n"
    "  makeup                                print what the premium is made of\n"
    "  undo | redo                           a step of the calculation back, forward\n"
    "K1 and K2 are decimal numbers with a '.': one optional sign, digits with at\n"
    "most one point, an optional exponent (1.8, -0.5, 3e-1); no 'nan', 'inf',\n"
    "hexadecimal or second sign.\n"
    "\n"
    "The whole script is read before anything runs. A script that is a folder or\n"
    "cannot be opened or read, or a line that cannot be read, is reported on\n"
    "stderr as 'calc-script: FILE: reason' or 'calc-script: FILE:LINE: reason';\n"
    "bytes of the script in a message are escaped (\\x1b, \\r) and long words cut.\n"
    "SCRIPT must be a regular file of at most 4 GiB (stdin may be a pipe), its\n"
    "lines at most 1024 bytes long. Then nothing is printed and the exit code is 2.\n"
    "An error inside the window's code ends the run with exit code 1.\n";

// What a press of the button takes after its name, and what it chooses.
std::string PressLine(const MainButton& button)
{
    std::string line = std::string("  press ") + button.Name;
    // Tested before Opens is dereferenced below: a button that opens no dialog has no selection
    // and takes no answer.
    if (!button.Opens)
        return line + "  (new calculation)\n";
    // The territory is answered with two numbers and a name instead of a row, so it has to leave
    // before rows are counted.
    if (*button.Opens == Selection::Territory)
        return line + " accept K1 K2 NAME | cancel\n";
    // The vehicle type has a count of its own; the selections still left here take theirs from the
    // size of their coefficient table.
    const int rows = *button.Opens == Selection::VehicleType
        ? VehicleTypeCount
        : static_cast<int>(CoefficientTableOf(*button.Opens)->Rows.size());
    // The last row is the count less one, and vehicle types are offered from 1 instead of 0. A
    // coefficient table of 5 rows is shown as "rows 0-4", while 5 vehicle types would be "rows
    // 1-4".
    return line + " accept ROW | cancel  (" + SelectionName(*button.Opens) + ", rows "
        + (*button.Opens == Selection::VehicleType ? "1" : "0") + "-" + std::to_string(rows - 1)
        + ")\n";
}

// The help, with the buttons and boxes the window has.
std::string Help()
{
    std::string help = HelpStart;
    for (const MainButton& button : MainButtons)
        help += PressLine(button);
    help += "  click NAME                            NAME one of";
    // Made just to read the names from, so the help lists the same boxes as the fakes have.
    const FakeControls controls;
    for (const FakeCheckBox* box : controls.Boxes())
        help += " " + box->Name();
    help += "\n  pick KbmBox INDEX                     class 0-" + std::to_string(KbmClassCount - 1)
        + "\n";
    return help + HelpEnd;
}

// Opens the script named on the command line, or stdin without one; on failure
// `reason` says why.
bool OpenScript(const char* path, InputFile& input, std::string& reason)
{
    // With an error code is_directory returns false on failure instead of throwing, so a missing
    // path goes on to Open, which supplies the reason.
    std::error_code ec;
    if (path && std::filesystem::is_directory(path, ec)) {
        reason = "is a folder, not a script";
        return false;
    }
    return input.Open(path ? path : "-", reason);
}

// The whole script, read before anything runs; a script or a line that cannot
// be read is reported on stderr, and then false is returned.
bool ReadScript(const char* path, std::vector<ScriptAction>& actions)
{
    const std::string shown = path ? Visible(path) : "<stdin>";
    InputFile input;
    std::string reason;
    if (!OpenScript(path, input, reason)) {
        std::cerr << "calc-script: " << shown << ": " << reason << "\n";
        return false;
    }
    // The assignment happens after ParseScript has returned, so a ScriptError leaves `actions` as
    // the caller passed it.
    try {
        LineReader lines(input, LineReader::Ends::Lf);
        actions = ParseScript(lines);
        return true;
    } catch (const ScriptError& e) {
        const std::string line = e.Line() == 0 ? "" : ":" + std::to_string(e.Line());
        std::cerr << "calc-script: " << shown << line << ": " << e.what() << "\n";
        return false;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Help is given when the option is the sole argument; with a second one the call is a usage
    // error.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << Help();
        return 0;
    }
    if (argc > 2) {
        std::cerr << "usage: calc-script [SCRIPT]; see calc-script --help\n";
        return BadScript;
    }
    // The same text ReadScript shows for the script, kept here for errors raised while the actions
    // run.
    const std::string source = argc == 2 ? Visible(argv[1]) : "<stdin>";
    std::vector<ScriptAction> actions;
    if (!ReadScript(argc == 2 ? argv[1] : nullptr, actions))
        return BadScript;

    // One window serves the whole script, so each action starts from the state the earlier ones
    // left. It is made after the script has been read without error.
    FakeWindow window;
    for (const ScriptAction& a : actions) {
        try {
            RunScriptAction(a, window, std::cout);
        } catch (const std::exception& e) {
            // Pushes out the snapshots printed so far, so that they come before the error message
            // when both streams go to the same place.
            std::cout.flush();
            std::cerr << "calc-script: " << source << ":" << a.Line
                      << ": error: " << Visible(e.what()) << "\n";
            return HandlerError;
        }
    }
    // Buffered output may fail only when it is written out, on a full disk for instance. Flushing
    // first lets the stream state below show that, so lost output does not end with exit code 0.
    std::cout.flush();
    return std::cout ? 0 : HandlerError;
}
