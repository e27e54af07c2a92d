// SPDX-License-Identifier: MIT
// The strict conversion of a number text and the general form of label numbers.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/number_text.h"
#include "fuzz_check.h"
#include "slow_fixed_text.h"

namespace {

const char* const Separators[] = {",", ".", "\u066B"};

bool AllDigits(std::string_view s)
{
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The grammar, checked from the outside in: blanks off both ends, a sign, then
// the part before the first E or e is the mantissa and the rest the exponent.
// On success `plain` is the same number as strtod reads it in the C locale.
bool Grammatical(std::string_view text, std::string_view sep, std::string& plain)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    plain.clear();
    if (text[0] == '+' || text[0] == '-') {
        plain += text[0];
        text.remove_prefix(1);
    }
    const auto e = text.find_first_of("Ee");
    std::string_view mantissa = text.substr(0, e);
    const auto at = mantissa.find(sep);
    std::string_view before = mantissa, after;
    if (at != std::string_view::npos) {
        before = mantissa.substr(0, at);
        after = mantissa.substr(at + sep.size());
    }
    if (!AllDigits(before) || !AllDigits(after) || before.size() + after.size() == 0)
        return false;
    plain += std::string(before) + "." + std::string(after);
    if (e != std::string_view::npos) {
        std::string_view exponent = text.substr(e + 1);
        plain += 'e';
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            plain += exponent[0];
            exponent.remove_prefix(1);
        }
        if (exponent.empty() || !AllDigits(exponent))
            return false;
        plain += exponent;
    }
    return true;
}

std::string Show(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

void CheckConversion(std::string_view text, std::string_view sep)
{
    std::string plain;
    const bool valid = Grammatical(text, sep, plain);
    const std::string where = "TextToNumber(\"" + Escaped(text) + "\", \"" + Escaped(sep) + "\")";
    double expected = 0;
    bool outOfRange = false;
    if (valid) {
        errno = 0;
        char* end = nullptr;
        expected = std::strtod(plain.c_str(), &end);
        outOfRange = errno == ERANGE;
        FuzzRequire(end == plain.c_str() + plain.size(), "the reference cannot read " + plain);
    }
    try {
        const double got = TextToNumber(text, sep);
        FuzzRequire(valid, where + " gave " + Show(got) + " for a text outside the grammar");
        FuzzRequire(std::memcmp(&got, &expected, sizeof got) == 0,
                    where + " gave " + Show(got) + ", expected " + Show(expected));
    } catch (const NumberTextError& error) {
        // Out of the range of double a text may be refused.
        FuzzRequire(!valid || outOfRange, where + " refused a valid number");
        // what() is a C string: a text with a NUL byte shows only up to it.
        std::string message = "'" + std::string(text) + "' is not a valid floating point value";
        message.resize(message.find('\0') == std::string::npos ? message.size()
                                                               : message.find('\0'));
        FuzzRequire(error.what() == message, where + " said \"" + Escaped(error.what()) + "\"");
    }
}

// The general form: at most 15 significant digits, rounded half away from zero
// from the 18-digit value, no trailing zeros, read back as the same digits.
void CheckGeneral(double v, std::string_view sep)
{
    const std::string text = GeneralText(v, sep);
    const std::string where =
        "GeneralText(" + Show(v) + ", \"" + Escaped(sep) + "\") = \"" + Escaped(text) + "\"";
    if (!std::isfinite(v)) {
        FuzzRequire(text == (std::isnan(v) ? "NAN" : v < 0 ? "-INF" : "INF"), where);
        return;
    }
    std::string plain;
    FuzzRequire(Grammatical(text, sep, plain), where + " is no number text");
    FuzzRequire(text.find(' ') == std::string::npos && text[0] != '+',
                where + " has blanks or a plus");
    if (v == 0) {
        FuzzRequire(text == "0", where);
        return;
    }
    // Expected digits: the reference's 18, rounded at the 16th, zeros dropped.
    SlowDigits d = SlowEighteenDigits(v);
    SlowRoundAt(d, 15);
    std::string digits = d.Digits;
    int E = d.Exponent;
    while (digits.back() == '0')
        digits.pop_back();

    // The text's own digits and exponent.
    std::string_view t = text;
    const bool negative = t[0] == '-';
    if (negative)
        t.remove_prefix(1);
    FuzzRequire(negative == (v < 0), where + ": sign");
    int exponent = 0;
    const auto e = t.find('E');
    if (e != std::string_view::npos) {
        exponent = std::atoi(std::string(t.substr(e + 1)).c_str());
        t = t.substr(0, e);
    }
    const auto at = t.find(sep);
    std::string before(t.substr(0, at)), after;
    if (at != std::string_view::npos) {
        after = std::string(t.substr(at + sep.size()));
        FuzzRequire(!after.empty() && after.back() != '0',
                    where + ": trailing zeros or a bare separator");
    }
    FuzzRequire(before.size() == 1 || before[0] != '0', where + ": leading zero");
    std::string all = before + after;
    int textE = static_cast<int>(before.size()) + exponent;
    const auto nonZero = all.find_first_not_of('0');
    FuzzRequire(nonZero != std::string::npos, where + ": no digit");
    textE -= static_cast<int>(nonZero);
    all.erase(0, nonZero);
    while (all.back() == '0')
        all.pop_back();
    FuzzRequire(all == digits && textE == E,
                where + ": expected the digits " + digits + " with E " + std::to_string(E));
}

}  // namespace

int FuzzNumberText(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::string sep = Separators[mode % std::size(Separators)];
    if (mode & 0x80) {
        std::uint64_t bits = in.Word();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        CheckGeneral(v, sep);
        if (std::isfinite(v))
            CheckConversion(GeneralText(v, sep), sep);
        return 0;
    }
    CheckConversion(in.Rest(), sep);
    return 0;
}
