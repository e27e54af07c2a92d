// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The 18 significant decimal digits of a positive finite double, as the number
// texts use them: the magnitude is scaled by 10^(18-E), rounded to the 64-bit
// significand of x87 extended precision and then to an integer, each rounding to
// nearest with ties to even. The scaling is done exactly with integers, so the
// product is the correctly rounded extended one for every double, not only where
// the power of ten itself is exact in extended.
struct DecimalDigits {
    std::uint64_t Digits;  // 10^17 <= Digits < 10^18: d0 .. d17
    int Exponent;          // E: value = 0.d0d1... * 10^E
};

DecimalDigits EighteenDigits(double magnitude);
