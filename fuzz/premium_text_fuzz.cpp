// SPDX-License-Identifier: MIT
// The fixed number texts at arbitrary doubles, against the slow reference.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/exact_decimal.h"
#include "engine/extended.h"
#include "engine/number_text.h"
#include "engine/premium.h"
#include "fuzz_check.h"
#include "slow_fixed_text.h"

namespace {

const char* const Separators[] = {",", ".", "\u066B"};

// Coefficients and rates the tables hold, so that products look like premiums.
const double Factors[] = {0.2, 0.5,  0.7,  0.8,  0.9,  0.95,   1,    1.1,  1.15, 1.3,
                          1.4, 1.5,  1.6,  1.7,  1.8,  2,      2.3,  2.45, 0.3,  0.4,
                          0.6, 0.85, 1.2,  0.65, 0.55, 1980,   2375, 2025, 810,  395,
                          305, 1620, 1215, 3240, 2965, 1.0625, 0.75};

double FromBits(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string BitsOf(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    char text[40];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// Moves v by up to 8 units in the last place either way.
double Nudge(double v, std::uint8_t byte)
{
    // The remainder 0 to 16 becomes -8 to 8, so byte 0 moves down eight units and byte 8 leaves v
    // alone. At most one of the two loops runs.
    const int steps = static_cast<int>(byte % 17) - 8;
    for (int i = 0; i < steps; ++i)
        v = std::nextafter(v, HUGE_VAL);
    for (int i = 0; i > steps; --i)
        v = std::nextafter(v, -HUGE_VAL);
    return v;
}

double Value(FuzzInput& in)
{
    // The low two bits choose the kind of value and the top bit its sign. A raw bit pattern
    // returns early because it already carries its own sign.
    const std::uint8_t mode = in.Byte();
    double v = 0;
    switch (mode % 4) {
    case 0:  // any bit pattern: subnormals, huge values, NaN, infinities
        return FromBits(in.Word());
    case 1: {  // near a half kopeck: n,nn5
        // The bound keeps 2n + 1 below 2^48, which a double holds exactly, so only the division
        // rounds. For n = 150 this is 301 / 200 = 1.505.
        const std::uint64_t n = in.Word() % (std::uint64_t(1) << 47);
        v = Nudge(static_cast<double>(2 * n + 1) / 200.0, in.Byte());
        break;
    }
    case 2: {  // a short decimal n / 10^k
        // n stays below 10^15 and so is exact as a double. With n = 12345 and k = 3 the value is
        // 12.345 before the nudge.
        const std::uint64_t n = in.Word() % 1000000000000000ull;
        const int k = in.Byte() % 12;
        v = Nudge(static_cast<double>(n) / std::pow(10.0, k), in.Byte());
        break;
    }
    default: {  // a product of table numbers, left to right in extended precision
        // One to eight factors in all. The product is narrowed to double only once, after the last
        // of them.
        Extended p = Factors[in.Byte() % std::size(Factors)];
        const int count = in.Byte() % 8;
        for (int i = 0; i < count; ++i)
            p = Product(p, Factors[in.Byte() % std::size(Factors)]);
        v = static_cast<double>(p);
        break;
    }
    }
    return mode & 0x80 ? -v : v;
}

void Compare(const std::string& what, double v, const std::string& got, const std::string& expected)
{
    // The message is built on every call, even when the texts agree, so the finite test is needed:
    // ExactDecimal throws on NaN and infinities.
    FuzzRequire(got == expected,
                what + " of " + BitsOf(v) + " ("
                    + (std::isfinite(v) ? ExactDecimal(v) : std::string("-")) + "): got \""
                    + Escaped(got) + "\", expected \"" + Escaped(expected) + "\"");
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

int FuzzPremiumText(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    // The order of these reads gives saved inputs their meaning: the value first, then one byte
    // each for separator, decimals and width. Exhausted input reads as zeros, which means a comma,
    // no decimals and no padding.
    const double v = Value(in);
    const std::string sep = Separators[in.Byte() % std::size(Separators)];
    const int decimals = in.Byte() % 5;
    const int width = in.Byte() % 16;

    // Zero and non-finite values have no 18 significant digits to compare; they go only through
    // the text checks below.
    if (std::isfinite(v) && v != 0) {
        const DecimalDigits fast = EighteenDigits(std::fabs(v));
        const SlowDigits slow = SlowEighteenDigits(v);
        Compare("the 18 digits", v,
                std::to_string(fast.Digits) + "E" + std::to_string(fast.Exponent),
                slow.Digits + "E" + std::to_string(slow.Exponent));
    }
    Compare("PremiumText", v, PremiumText(v, sep), SlowFixedText(v, 2, 9, sep));
    // The column text is expected without padding, so the blanks of the reference's width 6 come
    // off first: for 1.15 the reference gives two blanks and 1,15.
    Compare("CoefficientColumnText", v, CoefficientColumnText(v, sep),
            Trimmed(SlowFixedText(v, 2, 6, sep)));
    Compare("FixedText with " + std::to_string(decimals) + " decimals, width "
                + std::to_string(width),
            v, FixedText(v, decimals, width, sep), SlowFixedText(v, decimals, width, sep));
    return 0;
}
