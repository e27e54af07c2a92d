// SPDX-License-Identifier: MIT
#include "citydat/text_form.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "common/visible_text.h"
#include "tables/cp1251.h"

namespace {

// Converts between text lines and territory records, and between doubles and their text.
// ParseTerritoryLine splits the line, checks the name and converts it to cp1251, then reads the
// two coefficients; the first step that fails sets the error and skips the rest, so the record may
// be partly filled by then. ParseCoefficient also takes negative, infinite and NaN values, to read
// back what CoefficientText writes; TakeCoefficient adds the stricter rule for territory lines.
constexpr std::uint64_t SignBit = 0x8000000000000000;
constexpr std::uint64_t ExponentBits = 0x7FF0000000000000;
constexpr std::uint64_t FractionBits = 0x000FFFFFFFFFFFFF;
// The fraction field of the NaN that arithmetic makes and "nan" stands for.
constexpr std::uint64_t QuietNaNFraction = 0x0008000000000000;

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool StartsWithNan(std::string_view s)
{
    if (s.size() < 3)
        return false;
    const auto lower = [](char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    };
    return lower(s[0]) == 'n' && lower(s[1]) == 'a' && lower(s[2]) == 'n';
}

// What follows "nan": nothing, or "(0x" and the hex fraction field, not zero
// (that would be an infinity), then ")".
bool ParseNaNFraction(std::string_view tail, std::uint64_t& fraction)
{
    if (tail.empty()) {
        fraction = QuietNaNFraction;
        return true;
    }
    // Five characters is the shortest form: "(0x", one digit and ")".
    if (tail.size() < 5 || !(tail.starts_with("(0x") || tail.starts_with("(0X"))
        || !tail.ends_with(')'))
        return false;
    // Drops three characters in front and one behind: "(0xF)" has 5, so 5 - 4 = 1 digit is left.
    const std::string_view digits = tail.substr(3, tail.size() - 4);
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return false;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), fraction, 16);
    // from_chars fails on more than 64 bits; the last test refuses what fits 64 bits but not the
    // 52-bit field, since the surplus would spill into the exponent and sign.
    return ec == std::errc() && end == digits.data() + digits.size() && fraction != 0
        && fraction <= FractionBits;
}

constexpr const char* TwoSemicolons = "expected NAME;K1;K2 (two semicolons)";

// The fields of a line before they are checked.
struct LineFields {
    // A copy, because undoubling quotes changes the text; k1 and k2 are views and last only as
    // long as the parsed line.
    std::string name;
    std::string_view k1;
    std::string_view k2;
};

// "K1;K2", split at the last ';'.
bool SplitCoefficients(std::string_view rest, LineFields& fields)
{
    // After a quoted name a surplus ';' ends up in k1: "1;2;3" gives k1 "1;2", which
    // ParseCoefficient finds malformed.
    const auto at = rest.rfind(';');
    if (at == std::string_view::npos)
        return false;
    fields.k1 = rest.substr(0, at);
    fields.k2 = rest.substr(at + 1);
    return true;
}

// A name quoted as a spreadsheet writes it: from the opening '"' to the one
// that closes it, a '"' inside written twice; a ';' must follow.
bool SplitQuotedName(std::string_view line, LineFields& fields, std::string& error)
{
    // Starts past the opening quote. For "a""b";1;2 the first pass adds a and one quote and skips
    // the pair; the second adds b and stops at the quote before the ';'.
    std::size_t at = 1;
    for (;;) {
        const auto quote = line.find('"', at);
        if (quote == std::string_view::npos) {
            error = "the quoted name has no closing '\"' (a name cannot hold a line break)";
            return false;
        }
        fields.name += line.substr(at, quote - at);
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
            fields.name += '"';
            at = quote + 2;
            continue;
        }
        const std::string_view rest = line.substr(quote + 1);
        if (!rest.starts_with(';')) {
            error = "the quoted name is followed by '" + Visible(rest, ShownFieldBytes)
                + "', not by ';' (a '\"' inside a quoted name is written twice)";
            return false;
        }
        if (SplitCoefficients(rest.substr(1), fields))
            return true;
        error = TwoSemicolons;
        return false;
    }
}

// A line without quotes around its name is split at its last two semicolons,
// so the name may hold semicolons.
bool SplitLine(std::string_view line, LineFields& fields, std::string& error)
{
    if (line.starts_with('"'))
        return SplitQuotedName(line, fields, error);
    const auto second = line.rfind(';');
    // With second at 0, second - 1 would wrap round and rfind would find the same ';' again. For
    // A;B;1;2 second is 5 and first is 3, so the name is A;B.
    const auto first = second == std::string_view::npos || second == 0
        ? std::string_view::npos
        : line.rfind(';', second - 1);
    if (first == std::string_view::npos) {
        error = TwoSemicolons;
        return false;
    }
    fields.name = line.substr(0, first);
    // The result needs no check: the ';' at second lies in this part.
    SplitCoefficients(line.substr(first + 1), fields);
    return true;
}

bool TakeName(std::string_view name, TerritoryRecord& record, std::string& error)
{
    if (const auto at = FindControl(name); at != std::string_view::npos) {
        error = "the name holds the control character " + Visible(name.substr(at, 1));
        return false;
    }
    std::string cp1251;
    if (!Utf8ToCp1251(name, cp1251)) {
        error = "the name is not valid UTF-8 or holds a character that cp1251 cannot write";
        return false;
    }
    // Counted after the conversion, since a Cyrillic letter takes two bytes in UTF-8 but one in
    // cp1251.
    if (cp1251.size() > TerritoryNameCapacity) {
        error = "the name takes " + std::to_string(cp1251.size()) + " cp1251 bytes, at most "
            + std::to_string(TerritoryNameCapacity) + " fit";
        return false;
    }
    record.Name = cp1251;
    return true;
}

// A number quoted as a spreadsheet set to quote every field writes it.
std::string_view Unquoted(std::string_view text)
{
    text = Trim(text);
    // A lone '"' both starts and ends with a quote; the size test leaves it as it is, to be found
    // malformed.
    if (text.size() >= 2 && text.starts_with('"') && text.ends_with('"'))
        text = Trim(text.substr(1, text.size() - 2));
    return text;
}

// One coefficient: a finite number, 0 or more (a negative or non-finite one
// would give a negative or meaningless premium).
bool TakeCoefficient(std::string_view field, const char* which, double& value, std::string& error)
{
    std::string named = std::string(which) + " coefficient '";
    named += Visible(field, ShownFieldBytes);
    named += '\'';
    switch (ParseCoefficient(Unquoted(field), value)) {
    case NumberRead::Malformed:
        error = "bad " + named + " (write it with a decimal point, e.g. 1.8)";
        return false;
    case NumberRead::OutOfRange:
        error = "the " + named + " is out of range (a double holds about 4.9e-324 to 1.8e308)";
        return false;
    case NumberRead::Read: break;
    }
    // The order picks the message: -inf is reported as not finite, not as negative. -0.0 is not
    // less than 0, so only signbit finds it.
    const char* wrong = !std::isfinite(value) ? " is not a finite number"
        : value < 0                           ? " is negative; a territory coefficient is 0 or more"
        : std::signbit(value) ? " has a minus sign; a territory coefficient is 0 or more"
                              : nullptr;
    if (wrong != nullptr)
        error = "the " + named + wrong;
    return wrong == nullptr;
}

}  // namespace

bool ParseTerritoryLine(std::string_view line, TerritoryRecord& record, std::string& error)
{
    LineFields fields;
    return SplitLine(line, fields, error) && TakeName(fields.name, record, error)
        && TakeCoefficient(fields.k1, "first", record.TerritoryK1, error)
        && TakeCoefficient(fields.k2, "second", record.TerritoryK2, error);
}

std::string NameText(std::string_view name)
{
    if (name.find_first_of(";\"") == std::string_view::npos && !name.starts_with('#'))
        return std::string(name);
    std::string text = "\"";
    // Going byte by byte is enough in UTF-8, where no byte of a multi-byte character equals '"'.
    // The name a"b comes out as "a""b".
    for (const char c : name) {
        if (c == '"')
            text += '"';
        text += c;
    }
    return text + '"';
}

std::string CoefficientText(double value)
{
    // The sign and fraction of a NaN are taken from its bits, as to_chars does not promise to
    // write the fraction.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    char buf[64];
    if (std::isnan(value)) {
        std::string text = bits & SignBit ? "-nan" : "nan";
        const std::uint64_t fraction = bits & FractionBits;
        if (fraction != QuietNaNFraction) {
            const auto hex = std::to_chars(buf, buf + sizeof buf, fraction, 16);
            text += "(0x" + std::string(buf, hex.ptr) + ")";
        }
        return text;
    }
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

NumberRead ParseCoefficient(std::string_view text, double& value)
{
    text = Trim(text);
    if (text.empty())
        return NumberRead::Malformed;
    const bool negative = text.starts_with('-');
    // Tried before from_chars, which also accepts nan but does not promise to keep its fraction.
    if (StartsWithNan(text.substr(negative ? 1 : 0))) {
        std::uint64_t fraction = 0;
        if (!ParseNaNFraction(text.substr(negative ? 4 : 3), fraction))
            return NumberRead::Malformed;
        // An exponent of all ones with a non-zero fraction is a NaN: "-nan" gives
        // 0xFFF8000000000000.
        value = std::bit_cast<double>((negative ? SignBit : 0) | ExponentBits | fraction);
        return NumberRead::Read;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end is tested first, so 1e400x is malformed while 1e400 is out of range; 1,8 stops at
    // the comma and is malformed too.
    if (end != text.data() + text.size()
        || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return NumberRead::Malformed;
    return ec == std::errc() ? NumberRead::Read : NumberRead::OutOfRange;
}

std::size_t FindControl(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a UTF-8 byte such as 0xD0 would be negative and pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return i;
    }
    return std::string_view::npos;
}
