// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/scripted_selections.h"

class LineReader;

// One line of a script that does something.
struct ScriptAction {
    enum class Kind { Press, Click, Pick, Separator, Dump, Undo, Redo, Makeup };
    std::uint64_t Line = 0;
    Kind What = Kind::Dump;
    int Button = 0;                                    // Press
    std::optional<ScriptedSelections::Answer> Answer;  // Press, but Button2
    std::string Box;                                   // Click
    int Index = 0;                                     // Pick
    std::string Separator;                             // Separator
};

// A line that cannot be read, or with line 0 a script that cannot; what() names
// the reason, with any bytes of the script in it escaped.
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::uint64_t line, const std::string& reason)
        : std::runtime_error(reason), line_(line)
    {}
    std::uint64_t Line() const { return line_; }

private:
    std::uint64_t line_;
};

// Reads the whole script; the first unreadable line throws ScriptError.
std::vector<ScriptAction> ParseScript(LineReader& lines);
std::vector<ScriptAction> ParseScript(std::string_view text);
