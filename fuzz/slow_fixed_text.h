// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// A deliberately slow and plain reference for the fixed number texts, used to
// check the program's fast code. It works on the exact decimal expansion of the
// double, digit by digit, and shares no code with the engine.

// The 18 significant digits of |value| (value finite and not 0) as 18 characters,
// and E, the count of digits before the point: |value| ~ 0.d0d1...d17 * 10^E.
struct SlowDigits {
    std::string Digits;
    int Exponent = 0;
};
SlowDigits SlowEighteenDigits(double value);

// Keeps the first `keep` digits (0 <= keep < size), rounding the next one half
// away from zero; a carry out of the first digit gives "1" and E + 1.
void SlowRoundAt(SlowDigits& d, int keep);

// The exact decimal expansion of a finite double, as "-123.0625" or "0.1000000000000000055511151231257827021181583404541015625".
std::string ExactDecimal(double value);

// "%<width>.<decimals>f" by the 18-significant-digit rule with a half going away
// from zero at the first dropped decimal; non-finite values as NAN, INF, -INF.
// The width counts characters, not bytes.
std::string SlowFixedText(double value, int decimals, int width, std::string_view separator);
