// SPDX-License-Identifier: MIT
#include "fakes/script_parser.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "common/line_reader.h"
#include "common/visible_text.h"
#include "engine/number_text.h"
#include "fakes/fake_controls.h"
#include "tables/coefficient_tables.h"
#include "tables/vehicle_types.h"

namespace {

using Dialog = ScriptedSelections::Dialog;

// A word of the script in a message: control bytes escaped, a long one cut.
std::string Quoted(std::string_view word)
{
    std::string quoted = "\"";
    quoted += Visible(word, ShownFieldBytes);
    quoted += '"';
    return quoted;
}

bool IsBlank(char c)
{
    // Only space and tab separate words; any other byte, a carriage return included, stays inside
    // the word it touches.
    return c == ' ' || c == '\t';
}

// Words of a line separated by blanks, and the rest of the line after one blank.
class Words {
public:
    Words(std::string_view text, std::uint64_t line) : text_(text), line_(line) {}

    // Stops on the blank after the word without taking it, because Rest counts on that blank still
    // being there. Reaching the end of the line with no word fails, so callers never get an empty
    // one. The view points into the text given to the constructor.
    std::string_view Next(const char* what)
    {
        SkipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsBlank(text_[pos_]))
            ++pos_;
        if (start == pos_)
            Fail(std::string("missing ") + what);
        return text_.substr(start, pos_ - start);
    }

    // Everything after the blank that ends the last word, kept as written.
    std::string_view Rest()
    {
        // Takes exactly one blank, so further blanks belong to the result: after "2", the text "
        // Name" gives " Name". At the end of the line the result is empty, not an error. The
        // position stays at the start of the result, not after it.
        if (pos_ < text_.size())
            ++pos_;
        return text_.substr(pos_);
    }

    // Trailing blanks are allowed, further words are not.
    void End()
    {
        SkipBlanks();
        if (pos_ < text_.size())
            Fail("unexpected " + Quoted(text_.substr(pos_)) + " at the end");
    }

    // Being noreturn lets functions such as ButtonNumber and Decimal end in a call to it without
    // returning a value.
    [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError(line_, reason); }

private:
    void SkipBlanks()
    {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
    }

    std::string_view text_;
    std::uint64_t line_;
    std::size_t pos_ = 0;
};

int Integer(Words& w, std::string_view word, const char* what, int low, int high)
{
    int value = 0;
    const char* end = word.data() + word.size();
    // from_chars would accept a leading minus, so "-1" is turned down here for its form before any
    // range is looked at. Leading zeros pass: "007" is 7.
    const bool digits = word.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The error code catches a number too big for int, so "99999999999" is also reported as not a
    // whole number.
    if (!digits || ec != std::errc() || ptr != end)
        w.Fail(std::string(what) + " " + Quoted(word) + " is not a whole number");
    // Both bounds are allowed values. ParseAnswer relies on this check before it uses a row as an
    // index.
    if (value < low || value > high)
        w.Fail(std::string(what) + " " + Visible(word, ShownFieldBytes) + " is outside "
               + std::to_string(low) + "-" + std::to_string(high));
    return value;
}

// The numbers of the territory text: one optional sign, digits with at most one
// '.', an optional exponent; no "inf", "nan" or hexadecimal.
double Decimal(Words& w, std::string_view word, const char* what)
{
    // Turns the number error into a ScriptError, which carries the line of the script.
    try {
        return TextToNumber(word, ".");
    } catch (const NumberTextError&) {
        w.Fail(std::string(what) + " " + Quoted(word) + " is not a decimal number");
    }
}

// Reads what follows the button's name: "cancel", "accept ROW", or for the territory "accept K1 K2
// NAME". The bounds apply to ROW alone.
void ParseAnswer(Words& w, ScriptAction& a, Dialog dialog, int low, int high)
{
    const std::string_view verb = w.Next("accept or cancel");
    if (verb == "cancel") {
        a.Answer = ScriptedSelections::Cancel(dialog);
    } else if (verb == "accept") {
        if (dialog == Dialog::Territory) {
            // K1 and K2 are read into variables first because the order in which call arguments
            // are evaluated is not fixed, and the words must be taken from left to right.
            const double k1 = Decimal(w, w.Next("K1"), "K1");
            const double k2 = Decimal(w, w.Next("K2"), "K2");
            // The name is the rest of the line and may hold blanks. Returning here skips End,
            // which would report the name as unexpected, since Rest does not move past it.
            a.Answer = ScriptedSelections::AcceptTerritory(std::string(w.Rest()), k1, k2);
            return;
        }
        const int row = Integer(w, w.Next("ROW"), "row", low, high);
        // The row is already within the bounds given by ParsePress, so it can index the table.
        // Other dialogs must not reach this lookup, as their rows belong to other tables.
        if (dialog == Dialog::VehicleType
            && !VehicleTypeTable[static_cast<std::size_t>(row)].Choosable)
            w.Fail("row " + std::to_string(row) + " is a header and cannot be accepted");
        a.Answer = ScriptedSelections::AcceptRow(dialog, row);
    } else {
        w.Fail("expected accept or cancel, not " + Quoted(verb));
    }
    w.End();
}

// A button by its name in MainButtons; its number is its place there, from 1.
int ButtonNumber(Words& w, std::string_view word)
{
    // The whole name must match, letter case included. The number returned is one more than the
    // index, and DialogOfButton takes that one off again.
    for (std::size_t i = 0; i < std::size(MainButtons); ++i)
        if (word == MainButtons[i].Name)
            return static_cast<int>(i) + 1;
    w.Fail("no button " + Quoted(word));
}

void ParsePress(Words& w, ScriptAction& a)
{
    a.What = ScriptAction::Kind::Press;
    // The button comes first because it decides the dialog, which in turn decides the form of the
    // answer and the range of its rows.
    a.Button = ButtonNumber(w, w.Next("button"));
    const std::optional<Dialog> dialog = DialogOfButton(a.Button);
    if (!dialog) {
        w.End();  // "Новый расчет" opens no dialog
        return;
    }
    // Row 0 is refused for vehicle types, while the coefficient tables below start at 0.
    if (*dialog == Dialog::VehicleType)
        return ParseAnswer(w, a, *dialog, 1, VehicleTypeCount - 1);
    // The zeros are placeholders: accepting a territory reads no row.
    if (*dialog == Dialog::Territory)
        return ParseAnswer(w, a, *dialog, 0, 0);
    // Every other dialog lists a coefficient table.
    const CoefficientTable* table = CoefficientTableOf(*dialog);
    if (!table)
        w.Fail(std::string("the script cannot answer ") + SelectionName(*dialog));
    // A table of 12 rows allows 0-11. The size is cast before the subtraction, so an empty table
    // gives -1 and every row is refused.
    ParseAnswer(w, a, *dialog, 0, static_cast<int>(table->Rows.size()) - 1);
}

bool IsBoxName(std::string_view name)
{
    // Looking the name up while parsing reports a wrong one with its line, before any action of
    // the script has run.
    FakeControls controls;  // the boxes are named by their fakes
    return controls.Box(name) != nullptr;
}

// The actions that are one word.
std::optional<ScriptAction::Kind> BareAction(std::string_view verb)
{
    using Kind = ScriptAction::Kind;
    constexpr std::pair<std::string_view, Kind> Bare[] = {
        {"dump", Kind::Dump}, {"undo", Kind::Undo}, {"redo", Kind::Redo}, {"makeup", Kind::Makeup}};
    for (const auto& [word, kind] : Bare)
        if (verb == word)
            return kind;
    // No match is not an error yet; ParseLine reports the unknown action.
    return std::nullopt;
}

// The first word picks the branch, and each branch must account for the whole line, by End or, for
// a territory name, by Rest. Fields that the action does not use keep their defaults.
ScriptAction ParseLine(std::string_view text, std::uint64_t line)
{
    Words w(text, line);
    ScriptAction a;
    a.Line = line;
    const std::string_view verb = w.Next("action");
    if (verb == "press") {
        ParsePress(w, a);
    } else if (verb == "click") {
        a.What = ScriptAction::Kind::Click;
        const std::string_view name = w.Next("check box");
        if (!IsBoxName(name))
            w.Fail("no check box " + Quoted(name));
        // The name is only a view into the line, while the action is handed back to the caller, so
        // it keeps its own copy.
        a.Box = std::string(name);
        w.End();
    } else if (verb == "pick") {
        a.What = ScriptAction::Kind::Pick;
        const std::string_view list = w.Next("KbmBox");
        if (list != "KbmBox")
            w.Fail("no class list " + Quoted(list));
        // The index counts from 0, so the last class is KbmClassCount - 1.
        a.Index = Integer(w, w.Next("INDEX"), "index", 0, KbmClassCount - 1);
        w.End();
    } else if (verb == "separator") {
        a.What = ScriptAction::Kind::Separator;
        const std::string_view sep = w.Next("separator");
        if (sep != "." && sep != ",")
            w.Fail("separator must be '.' or ',', not " + Quoted(sep));
        a.Separator = std::string(sep);
        w.End();
    } else if (const std::optional<ScriptAction::Kind> bare = BareAction(verb)) {
        a.What = *bare;
        w.End();
    } else {
        w.Fail("unknown action " + Quoted(verb));
    }
    return a;
}

}  // namespace

// Actions come back in script order. An error leaves by exception, so the caller gets no partial
// list.
std::vector<ScriptAction> ParseScript(LineReader& lines)
{
    std::vector<ScriptAction> actions;
    for (;;) {
        std::string_view text;
        switch (lines.Next(text)) {
        case LineReader::Result::End: return actions;
        case LineReader::Result::Failed: throw ScriptError(0, lines.FailureReason());
        case LineReader::Result::TooLong:
            throw ScriptError(lines.LineNumber(),
                              "the line is longer than " + std::to_string(LineReader::MaxLineBytes)
                                  + " bytes, which no action needs");
        // Leaves the switch only; the loop body goes on with the line just read.
        case LineReader::Result::Line: break;
        }
        const std::size_t first = text.find_first_not_of(" \t");
        // A '#' starts a comment only as the first character after blanks. In "undo # again" it is
        // an unexpected word, and End fails.
        if (first == std::string_view::npos || text[first] == '#')
            continue;
        actions.push_back(ParseLine(text, lines.LineNumber()));
    }
}

std::vector<ScriptAction> ParseScript(std::string_view text)
{
    // The reader need not outlive this call, since the actions own their strings.
    LineReader lines(text, LineReader::Ends::Lf);
    return ParseScript(lines);
}
