// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/scripted_selections.h"

// One line of a script that does something.
struct ScriptAction {
    enum class Kind { Press, Click, Pick, Separator, Dump };
    int Line = 0;
    Kind What = Kind::Dump;
    int Button = 0;                                    // Press
    std::optional<ScriptedSelections::Answer> Answer;  // Press, but Button2
    std::string Box;                                   // Click
    int Index = 0;                                     // Pick
    std::string Separator;                             // Separator
};

// A line that cannot be read; what() names the reason.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
    int Line() const { return line_; }

private:
    int line_;
};

// Reads the whole script; the first unreadable line throws ScriptError.
std::vector<ScriptAction> ParseScript(std::istream& in);
