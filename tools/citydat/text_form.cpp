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

}  // namespace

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
        error = "bad first coefficient '" + Visible(k1, ShownFieldBytes)
            + "' (write it with a decimal point, e.g. 1.8)";
        return false;
    }
    if (!ParseCoefficient(k2, record.TerritoryK2)) {
        error = "bad second coefficient '" + Visible(k2, ShownFieldBytes)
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
