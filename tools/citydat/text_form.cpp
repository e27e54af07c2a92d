// SPDX-License-Identifier: MIT
#include "citydat/text_form.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "tables/cp1251.h"

namespace {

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
    if (tail.size() < 5 || !(tail.starts_with("(0x") || tail.starts_with("(0X"))
        || !tail.ends_with(')'))
        return false;
    const std::string_view digits = tail.substr(3, tail.size() - 4);
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return false;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), fraction, 16);
    return ec == std::errc() && end == digits.data() + digits.size() && fraction != 0
        && fraction <= FractionBits;
}

// The length of the valid UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8SequenceLength(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80)
        return 1;
    // 0x80-0xC1 never lead (continuations, overlong pairs), nor 0xF5 and above.
    const std::size_t length = lead < 0xC2 ? 0
        : lead < 0xE0                      ? 2
        : lead < 0xF0                      ? 3
        : lead < 0xF5                      ? 4
                                           : 0;
    if (length == 0 || s.size() < length)
        return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

}  // namespace

std::string_view NextLine(std::string_view& rest)
{
    const auto end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos)
        rest = {};
    else
        rest.remove_prefix(end + (rest.substr(end).starts_with("\r\n") ? 2 : 1));
    return line;
}

bool ParseTerritoryLine(std::string_view line, TerritoryRecord& record, std::string& error)
{
    const auto second = line.rfind(';');
    const auto first = second == std::string_view::npos || second == 0
        ? std::string_view::npos
        : line.rfind(';', second - 1);
    if (first == std::string_view::npos) {
        error = "expected NAME;K1;K2 (two semicolons)";
        return false;
    }
    const std::string_view name = line.substr(0, first);
    const std::string_view k1 = line.substr(first + 1, second - first - 1);
    const std::string_view k2 = line.substr(second + 1);
    if (const auto at = FindControl(name); at != std::string_view::npos) {
        error = "the name holds the control character " + Visible(name.substr(at, 1));
        return false;
    }
    std::string cp1251;
    if (!Utf8ToCp1251(name, cp1251)) {
        error = "the name is not valid UTF-8 or holds a character that cp1251 cannot write";
        return false;
    }
    if (cp1251.size() > TerritoryNameCapacity) {
        error = "the name takes " + std::to_string(cp1251.size()) + " cp1251 bytes, at most "
            + std::to_string(TerritoryNameCapacity) + " fit";
        return false;
    }
    record.Name = cp1251;
    if (!ParseCoefficient(k1, record.TerritoryK1)) {
        error =
            "bad first coefficient '" + Visible(k1) + "' (write it with a decimal point, e.g. 1.8)";
        return false;
    }
    if (!ParseCoefficient(k2, record.TerritoryK2)) {
        error = "bad second coefficient '" + Visible(k2)
            + "' (write it with a decimal point, e.g. 1.8)";
        return false;
    }
    return true;
}

std::string CoefficientText(double value)
{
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

bool ParseCoefficient(std::string_view text, double& value)
{
    text = Trim(text);
    if (text.empty())
        return false;
    const bool negative = text.starts_with('-');
    if (StartsWithNan(text.substr(negative ? 1 : 0))) {
        std::uint64_t fraction = 0;
        if (!ParseNaNFraction(text.substr(negative ? 4 : 3), fraction))
            return false;
        value = std::bit_cast<double>((negative ? SignBit : 0) | ExponentBits | fraction);
        return true;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::size_t FindControl(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return i;
    }
    return std::string_view::npos;
}

std::string Visible(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t sequence = byte >= 0x80 ? Utf8SequenceLength(text.substr(i)) : 1;
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == 0) {
            out += "\\0";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F || sequence == 0) {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F, controls that some terminals obey.
            const auto code = static_cast<unsigned char>(text[i + 1]);
            out += "\\u00";
            out += Hex[code >> 4];
            out += Hex[code & 0xF];
            i += 2;
            continue;
        } else {
            out += text.substr(i, sequence);
            i += sequence;
            continue;
        }
        ++i;
    }
    return out;
}
