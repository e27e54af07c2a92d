// SPDX-License-Identifier: MIT
// The software extended product against the hardware's long double, where that
// is the x87 format: every step of a product of up to a dozen doubles, its stored
// double and its comparison with a double, bit for bit (a NaN only as a NaN).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/extended.h"
#include "engine/tariff_factors.h"
#include "fuzz_check.h"
#include "support/x87_oracle.h"

#ifdef OSAGO_X87_ORACLE
namespace {

double FromBits(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string Hex(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string Show(Extended::Encoding e)
{
    return Hex(e.SignExponent).substr(14) + ":" + Hex(e.Significand);
}

// A factor: any bit pattern, or one with only its top fraction bits kept (short
// significands make exact products and ties), or one near a table number.
double Factor(FuzzInput& in)
{
    const std::uint8_t mode = in.Byte();
    const std::uint64_t word = in.Word();
    switch (mode % 3) {
    case 0: return FromBits(word);
    case 1: {
        const int keep = mode / 3 % 53;
        const std::uint64_t fraction = keep == 0 ? 0 : (word & 0xFFFFFFFFFFFFF) >> (52 - keep);
        return FromBits((word & 0xFFF0000000000000) | fraction << (52 - keep));
    }
    default: {
        static const double table[] = {0.2,  0.5,  0.7, 0.8, 0.9, 0.95, 1,    1.15, 1.3,
                                       1.5,  1.7,  1.8, 2,   2.3, 2.45, 0.65, 1.2,  1980,
                                       2375, 2025, 810, 395, 305, 1620, 1215, 3240, 2965};
        const double v = table[word % std::size(table)];
        const auto bits = static_cast<std::int64_t>(word >> 56) - 128;  // up to 128 units away
        std::uint64_t raw;
        std::memcpy(&raw, &v, sizeof raw);
        return FromBits(raw + static_cast<std::uint64_t>(bits));
    }
    }
}

}  // namespace
#endif

bool ExtendedOracleAvailable()
{
#ifdef OSAGO_X87_ORACLE
    return true;
#else
    return false;
#endif
}

int FuzzExtendedProduct(const std::uint8_t* data, std::size_t size)
{
#ifdef OSAGO_X87_ORACLE
    FuzzInput in(data, size);
    // The first byte may start the product at one of the regime constants.
    const std::uint8_t start = in.Byte();
    const Extended softConstants[] = {KoNoLimit.Exact, TransitShare.Exact, ForeignKt.Exact,
                                      ForeignKvs.Exact};
    const long double hardConstants[] = {1.5L, 0.2L, 2.0L, 1.3L};
    const double first = Factor(in);
    Extended soft = start < 4 ? softConstants[start] : Extended(first);
    long double hard = start < 4 ? hardConstants[start] : first;
    std::uint64_t bits;
    std::memcpy(&bits, &first, sizeof bits);
    std::string factors = start < 4 ? "constant " + std::to_string(start) : Hex(bits);
    for (int n = 0; n < 12 && !in.Empty(); ++n) {
        const double f = Factor(in);
        soft = soft * f;
        hard = hard * f;
        std::memcpy(&bits, &f, sizeof bits);
        factors += " x " + Hex(bits);
        const double stored = static_cast<double>(hard);
        FuzzRequire(x87::Same(soft, hard),
                    factors + ": " + Show(soft.X87Encoding()) + ", the hardware "
                        + Show(x87::EncodingOf(hard)));
        FuzzRequire(x87::Same(static_cast<double>(soft), stored),
                    "the stored double of " + factors);
        FuzzRequire((f < soft) == (f < hard) && (soft < stored) == (hard < stored),
                    "a comparison with " + factors);
    }
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
