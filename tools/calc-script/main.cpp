// calc-script: drives the calculator window's controller from a script, with the
// selection dialogs replaced by scripted answers, and prints snapshots.
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "calc-script/fake_window.h"
#include "calc-script/script_parser.h"
#include "calc-script/script_runner.h"

namespace {

constexpr int BadScript = 2;
constexpr int HandlerError = 1;
}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::cerr << "usage: calc-script [SCRIPT]\n";
        return BadScript;
    }
    const std::string source = argc == 2 ? argv[1] : "<stdin>";
    std::ifstream file;
    if (argc == 2) {
        file.open(argv[1], std::ios::binary);
        if (!file) {
            std::cerr << "calc-script: cannot open " << source << "\n";
            return BadScript;
        }
    }
    std::istream& in = argc == 2 ? static_cast<std::istream&>(file) : std::cin;

    std::vector<ScriptAction> actions;
    try {
        actions = ParseScript(in);
    } catch (const ScriptError& e) {
        std::cerr << "calc-script: " << source << ":" << e.Line() << ": " << e.what() << "\n";
        return BadScript;
    }

    FakeWindow window;
    for (const ScriptAction& a : actions) {
        try {
            RunScriptAction(a, window, std::cout);
        } catch (const std::exception& e) {
            std::cout.flush();
            std::cerr << "calc-script: " << source << ":" << a.Line << ": error: " << e.what() << "\n";
            return HandlerError;
        }
    }
    std::cout.flush();
    return std::cout ? 0 : HandlerError;
}
