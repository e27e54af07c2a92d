// SPDX-License-Identifier: MIT
#pragma once

#include <limits>

// The premium is defined on x87 extended precision: every product is evaluated
// left to right with a 64-bit significand, rounded to nearest after each step.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the tariff arithmetic needs long double with a 64-bit significand (x87 extended)");

using Extended = long double;

// first * rest[0] * rest[1] * ..., strictly left to right, each step in Extended.
template <typename... Rest> constexpr Extended Product(Extended first, Rest... rest)
{
    Extended result = first;
    ((result = result * static_cast<Extended>(rest)), ...);
    return result;
}
