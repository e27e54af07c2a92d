// SPDX-License-Identifier: MIT
#include "engine/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/exact_decimal.h"

namespace {

// Significant digits as characters, with E as in 0.d0d1... * 10^E.
struct Digits {
    // Most significant digit first; empty stands for zero.
    std::string d;
    int E = 0;
};

// Takes a positive finite magnitude only, so callers deal with zero, sign and non-finite values
// first. The text has 18 characters: 1.5 gives "15" and sixteen zeros, with E = 1.
Digits DigitsOf(double magnitude)
{
    const DecimalDigits dd = EighteenDigits(magnitude);
    return {std::to_string(dd.Digits), dd.Exponent};
}

// Keeps `keep` leading digits, rounding the next one half away from zero.
// keep <= 0 with a rounding digit of 5 or more yields "1" one place up.
void RoundAt(Digits& v, int keep)
{
    if (keep >= static_cast<int>(v.d.size()))
        return;
    // Even the first digit lies below the rounding digit, so the value is under a tenth of the
    // last kept place and becomes zero.
    if (keep < 0) {
        v.d.clear();
        return;
    }
    const bool up = v.d[static_cast<std::size_t>(keep)] >= '5';
    v.d.resize(static_cast<std::size_t>(keep));
    if (!up)
        return;
    // The carry turns trailing nines into zeros. 9.997 kept to 3 digits runs off the front,
    // leaving "1" with E raised from 1 to 2, which reads as 10.
    int i = keep - 1;
    while (i >= 0 && v.d[static_cast<std::size_t>(i)] == '9')
        v.d[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
        ++v.d[static_cast<std::size_t>(i)];
    } else {
        v.d.assign(1, '1');  // every kept digit was a 9
        ++v.E;
    }
}

void DropTrailingZeros(Digits& v)
{
    while (!v.d.empty() && v.d.back() == '0')
        v.d.pop_back();
}

// Positions outside the stored digits read as zero, which restores stripped trailing zeros and
// supplies those between the point and the first digit.
char DigitAt(const Digits& v, int i)
{
    return i >= 0 && i < static_cast<int>(v.d.size()) ? v.d[static_cast<std::size_t>(i)] : '0';
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// Width counts characters; a separator may take more than one UTF-8 byte.
std::string PadLeft(std::string s, int width)
{
    int chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted.
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    if (chars < width)
        s.insert(0, static_cast<std::size_t>(width - chars), ' ');
    return s;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::string FixedText(double value, int decimals, int width, std::string_view sep)
{
    if (!std::isfinite(value))
        return PadLeft(NonFiniteText(value), width);
    Digits v;
    if (value != 0) {
        v = DigitsOf(std::fabs(value));
        // E digits stand before the point, so 1234.5 with 2 decimals keeps 4 + 2 = 6. For 0.006, E
        // is -2 and keep is 0; the 6 rounds up to "1" with E = -1, shown as 0.01.
        RoundAt(v, v.E + decimals);
        DropTrailingZeros(v);
    }
    std::string text;
    // The sign depends on what is left after rounding: -0.001 with 2 decimals has no digits left
    // and shows no minus.
    if (!v.d.empty() && value < 0)
        text += '-';
    if (v.d.empty() || v.E <= 0)
        text += '0';
    else
        for (int i = 0; i < v.E; ++i)
            text += DigitAt(v, i);
    if (decimals > 0) {
        text += sep;
        for (int i = 0; i < decimals; ++i)
            text += v.d.empty() ? '0' : DigitAt(v, v.E + i);
    }
    return PadLeft(std::move(text), width);
}

std::string CoefficientColumnText(double value, std::string_view sep)
{
    std::string text = FixedText(value, 2, 6, sep);
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string GeneralText(double value, std::string_view sep)
{
    constexpr int Precision = 15;
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        return "0";
    Digits v = DigitsOf(std::fabs(value));
    // Rounding to 15 digits hides binary noise, so 0.1 + 0.2 reads as 0.3.
    RoundAt(v, Precision);
    DropTrailingZeros(v);
    const int n = static_cast<int>(v.d.size());

    std::string text = value < 0 ? "-" : "";
    if (v.E > Precision || v.E < -3) {  // exponent form, as "1E20" or "1,5E-6"
        text += v.d[0];
        if (n > 1) {
            text += sep;
            text += v.d.substr(1);
        }
        text += 'E';
        // One digit now stands before the point instead of none, hence E - 1: 1E20 has E = 21.
        text += std::to_string(v.E - 1);
        return text;
    }
    if (v.E <= 0) {
        text += '0';
        text += sep;
        text.append(static_cast<std::size_t>(-v.E), '0');
        text += v.d;
        return text;
    }
    for (int i = 0; i < v.E; ++i)
        text += DigitAt(v, i);
    // For 1980 the digits are "198" and E is 4, so the loop above has filled in the last zero and
    // no separator follows.
    if (n > v.E) {
        text += sep;
        text += v.d.substr(static_cast<std::size_t>(v.E));
    }
    return text;
}

namespace {

std::string NotANumberMessage(std::string_view text)
{
    std::string message;
    message += '\'';
    message.append(text);
    message += "' is not a valid floating point value";
    return message;
}

}  // namespace

NumberTextError::NumberTextError(std::string_view text)
    : std::runtime_error(NotANumberMessage(text))
{}

double TextToNumber(std::string_view text, std::string_view sep)
{
    // Rebuild the number in the form std::from_chars reads (a point, no blanks,
    // no '+'); from_chars is exact and ignores the process locale.
    std::string plain;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Throws; the double return type only lets callers write "return fail()".
    auto fail = [&]() -> double { throw NumberTextError(text); };

    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    bool digits = false, point = false;
    while (i < n) {
        if (IsDigit(text[i])) {
            plain += text[i++];
            digits = true;
        } else if (!point && !sep.empty() && text.substr(i, sep.size()) == sep) {
            // The separator may be several bytes long. A second one ends the loop and is refused
            // as leftover text; an empty one allows no decimals at all.
            plain += '.';
            i += sep.size();
            point = true;
        } else {
            break;
        }
    }
    // "5," and ",5" both pass, while a lone sign or separator does not.
    if (!digits)
        return fail();
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        plain += 'e';
        ++i;
        // Unlike a leading plus, one in the exponent is accepted by from_chars and can be copied.
        if (i < n && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        bool expDigits = false;
        while (i < n && IsDigit(text[i])) {
            plain += text[i++];
            expDigits = true;
        }
        if (!expDigits)
            return fail();
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return fail();

    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A value out of double's range, such as 1E999, also fails here instead of becoming infinity.
    if (ec != std::errc() || end != plain.data() + plain.size())
        return fail();
    return value;
}
