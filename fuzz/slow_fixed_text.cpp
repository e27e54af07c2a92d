// SPDX-License-Identifier: MIT
#include "slow_fixed_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// An unsigned integer in base 10^9, least significant limb first: decimal all the
// way, so the digits come out without any binary-to-decimal conversion step.
using Decimal = std::vector<std::uint32_t>;
// A limb below 10^9 times a 32-bit factor, plus the carry, fits in 64 bits.
constexpr std::uint64_t Base = 1000000000;

void MultiplyBy(Decimal& n, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (auto& limb : n) {
        const std::uint64_t t = std::uint64_t(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(t % Base);
        carry = t / Base;
    }
    // The carry can be larger than one limb, because a factor such as 1220703125 exceeds the base,
    // so this may append two limbs.
    while (carry) {
        n.push_back(static_cast<std::uint32_t>(carry % Base));
        carry /= Base;
    }
}

// Multiplies n by base^power. chunkFactor must equal base^chunk and fit in 32 bits, as 2^29 and
// 5^13 do; 5^14 would not. For base 2 and power 30 this is one multiplication by 2^29 and one by
// 2.
void MultiplyByPower(Decimal& n, std::uint32_t base, int power, std::uint32_t chunkFactor,
                     int chunk)
{
    for (; power >= chunk; power -= chunk)
        MultiplyBy(n, chunkFactor);
    std::uint32_t rest = 1;
    for (int i = 0; i < power; ++i)
        rest *= base;
    MultiplyBy(n, rest);
}

std::string ToDigits(const Decimal& n)
{
    std::string s;
    auto it = n.rbegin();
    while (it != n.rend() && *it == 0)
        ++it;
    for (; it != n.rend(); ++it) {
        std::string part = std::to_string(*it);
        // Limbs below the top one need their leading zeros back: the limbs 1 and 5 stand for
        // 1000000005, not 15.
        if (!s.empty())
            part.insert(0, 9 - part.size(), '0');
        s += part;
    }
    return s.empty() ? "0" : s;
}

// |value| = 0.digits * 10^E, digits without leading zeros: the full expansion.
struct Expansion {
    // For example 123.0625 is held as 1230625 with E = 3, and 0.0625 as 625 with E = -1.
    std::string digits;
    int E = 0;
};

Expansion Expand(double magnitude)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exp2;
    // A subnormal has no implicit top bit and shares the exponent of the smallest normal number, 1
    // - 1075 = -1074.
    if (biased == 0) {
        exp2 = -1074;  // subnormal
    } else {
        mantissa |= std::uint64_t(1) << 52;
        exp2 = biased - 1075;
    }
    // The mantissa is below 2^53, at most 16 digits, so the top limb starts as zero. ToDigits
    // skips such leading zero limbs.
    Decimal n{static_cast<std::uint32_t>(mantissa % Base),
              static_cast<std::uint32_t>(mantissa / Base % Base),
              static_cast<std::uint32_t>(mantissa / Base / Base)};
    int fractionDigits = 0;
    if (exp2 >= 0) {
        MultiplyByPower(n, 2, exp2, 1u << 29, 29);
    } else {
        // m / 2^k = m * 5^k / 10^k
        MultiplyByPower(n, 5, -exp2, 1220703125u, 13);
        fractionDigits = -exp2;
    }
    std::string s = ToDigits(n);
    Expansion x;
    // E has to be taken before the trailing zeros go. For 0.5 the integer is 5 followed by 52
    // zeros with 53 fraction digits, so E = 53 - 53 = 0.
    x.E = static_cast<int>(s.size()) - fractionDigits;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    x.digits = s;
    return x;
}

__extension__ typedef unsigned __int128 Wide;

}  // namespace

std::string ExactDecimal(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("not finite");
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return sign + "0";
    const Expansion x = Expand(std::fabs(value));
    const int n = static_cast<int>(x.digits.size());
    std::string text = sign;
    // The point falls before, after or inside the digits: 625 with E = -1 gives 0.0625, 198 with E
    // = 4 gives 1980, and 1230625 with E = 3 gives 123.0625.
    if (x.E <= 0) {
        text += "0." + std::string(static_cast<std::size_t>(-x.E), '0') + x.digits;
    } else if (n <= x.E) {
        text += x.digits + std::string(static_cast<std::size_t>(x.E - n), '0');
    } else {
        text += x.digits.substr(0, static_cast<std::size_t>(x.E)) + "."
            + x.digits.substr(static_cast<std::size_t>(x.E));
    }
    return text;
}

SlowDigits SlowEighteenDigits(double value)
{
    // Two roundings follow in turn, first to a 64-bit significand and then to an integer. Merging
    // them could change the last digit, since the first can turn a value just under a half into an
    // exact tie.
    const Expansion x = Expand(std::fabs(value));

    // X = |value| * 10^(18-E): integer part from the first 18 digits, the rest a fraction.
    std::string integer = x.digits.substr(0, 18);
    // Short expansions are filled up so that whole has exactly 18 digits: 0.5 becomes 5 and 17
    // zeros.
    integer.append(18 - integer.size(), '0');
    std::string fraction = x.digits.size() > 18 ? x.digits.substr(18) : "";
    const std::uint64_t whole = std::stoull(integer);

    // The 64-bit significand of X keeps s = 64 - bitlength(whole) bits below the point.
    int length = 0;
    // An 18-digit number takes 57 to 60 bits, so s lies between 4 and 7. That keeps the shifts
    // below, including the one by s - 1, in range.
    for (std::uint64_t w = whole; w; w >>= 1)
        ++length;
    const int s = 64 - length;

    // fraction * 2^s, digit by digit from the right: carry into the integer part.
    int carry = 0;
    // Afterwards carry holds the s bits just below the point, and fraction what lies below the
    // last of them. With s = 4 a fraction of 5 gives 80: digit 0, carry 8, that is 0.5 * 16.
    for (auto it = fraction.rbegin(); it != fraction.rend(); ++it) {
        const int t = ((*it - '0') << s) + carry;
        *it = static_cast<char>('0' + t % 10);
        carry = t / 10;
    }
    // Rounding q up can reach 2^64, hence the wider type.
    Wide q = (Wide(whole) << s) + Wide(carry);
    // The rest against one half: ties to even.
    const auto nonZeroAfter = [&](std::size_t from) {
        return fraction.find_first_not_of('0', from) != std::string::npos;
    };
    if (!fraction.empty()) {
        const char first = fraction[0];
        const bool above = first > '5' || (first == '5' && nonZeroAfter(1));
        const bool tie = first == '5' && !nonZeroAfter(1);
        if (above || (tie && (q & 1)))
            ++q;
    }

    // Then to an integer, ties to even.
    Wide integerPart = q >> s;
    const Wide rest = q & ((Wide(1) << s) - 1);
    const Wide half = Wide(1) << (s - 1);
    if (rest > half || (rest == half && (integerPart & 1)))
        ++integerPart;

    SlowDigits d;
    d.Exponent = x.E;
    // Rounding up from 18 nines gives a 19-digit number, so it is rewritten as 1 and 17 zeros with
    // the exponent one higher.
    if (integerPart == Wide(1000000000000000000ull)) {
        d.Digits = "1" + std::string(17, '0');
        ++d.Exponent;
    } else {
        d.Digits = std::to_string(static_cast<std::uint64_t>(integerPart));
    }
    return d;
}

void SlowRoundAt(SlowDigits& d, int keep)
{
    const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
    d.Digits.resize(static_cast<std::size_t>(keep));
    if (!up)
        return;
    // The carry turns nines into zeros on its way left: 1996 kept to three digits becomes 199 and
    // then 200. With keep = 0 the loop does not run and the result is the single digit 1.
    int i = keep - 1;
    for (; i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9'; --i)
        d.Digits[static_cast<std::size_t>(i)] = '0';
    if (i < 0) {
        d.Digits.assign(1, '1');
        ++d.Exponent;
    } else {
        ++d.Digits[static_cast<std::size_t>(i)];
    }
}

std::string SlowFixedText(double value, int decimals, int width, std::string_view separator)
{
    std::string text;
    if (std::isnan(value)) {
        text = "NAN";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-INF" : "INF";
    } else {
        std::string digits;
        int E = 0;
        if (value != 0) {
            const SlowDigits d = SlowEighteenDigits(value);
            digits = d.Digits;
            E = d.Exponent;
            // For 0.125 with two decimals E is 0 and place is 2, so the 5 there rounds 12 up to
            // 13.
            const int place = E + decimals;  // the first dropped decimal
            // The value is then below a tenth of the last shown decimal and prints as zero: 0.0004
            // with two decimals has E = -3 and place -1.
            if (place < 0) {
                digits.clear();
            } else if (place < static_cast<int>(digits.size())) {
                SlowDigits rounded{digits, E};
                SlowRoundAt(rounded, place);
                digits = rounded.Digits;
                E = rounded.Exponent;
            }
            // From here empty digits mean that the shown number is zero.
            while (!digits.empty() && digits.back() == '0')
                digits.pop_back();
        }
        // Positions outside the digits read as zero, which supplies both leading and trailing
        // zeros. For 0.05, with E = -1, the decimals are at(-1) = 0 and at(0) = 5.
        const auto at = [&](int i) {
            return i >= 0 && i < static_cast<int>(digits.size())
                ? digits[static_cast<std::size_t>(i)]
                : '0';
        };
        // The sign is decided after rounding, so -0.004 with two decimals prints as zero without a
        // minus.
        if (!digits.empty() && value < 0)
            text += '-';
        if (digits.empty() || E <= 0)
            text += '0';
        else
            for (int i = 0; i < E; ++i)
                text += at(i);
        if (decimals > 0) {
            text += separator;
            for (int i = 0; i < decimals; ++i)
                text += digits.empty() ? '0' : at(E + i);
        }
    }
    // The width counts characters: a separator of two UTF-8 bytes is one.
    std::size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) >> 6) != 2;  // not a continuation byte
    // The width is a minimum; a longer text is left whole.
    if (characters < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - characters, ' ');
    return text;
}
