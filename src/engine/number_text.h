// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Number texts of the program. The decimal separator is always passed in: the
// window reads it from the user's locale at each use, the core never asks.

// Fixed notation with `decimals` decimals, padded on the left with blanks to
// `width` and never cut. The value is first taken to 18 significant digits, then
// rounded at the last shown decimal with a half going away from zero.
// Non-finite values are written "NAN", "INF" and "-INF", padded the same way.
std::string FixedText(double value, int decimals, int width, std::string_view decimalSeparator);

// "%6.2f" for the territory coefficients, stripped of its padding: "1,80".
std::string CoefficientColumnText(double value, std::string_view decimalSeparator);

// The general form of label numbers: at most 15 significant digits, no trailing
// zeros, no separator for whole values, no thousands separator ("1980", "1,3").
// Very large or very small magnitudes take an exponent ("1E20", "1,5E-6").
std::string GeneralText(double value, std::string_view decimalSeparator);

// The conversion of a number text failed; what() is the message the user sees.
class NumberTextError : public std::runtime_error {
public:
    explicit NumberTextError(std::string_view text);
};

// Strict conversion: optional blanks, an optional sign, digits with at most one
// decimal separator, an optional exponent, optional blanks, and nothing else.
// Gives the double nearest to the decimal value, or throws NumberTextError.
double TextToNumber(std::string_view text, std::string_view decimalSeparator);
