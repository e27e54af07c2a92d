// SPDX-License-Identifier: MIT
#pragma once

// The hardware's extended precision where long double is the x87 format: the
// reference that the software Extended is checked against, bit for bit. On other
// machines OSAGO_X87_ORACLE stays undefined and the checks that need it skip.
#include <cfloat>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && (defined(__x86_64__) || defined(__i386__))
#define OSAGO_X87_ORACLE 1

#include <cmath>
#include <cstring>

#include "engine/extended.h"

namespace x87 {

inline Extended::Encoding EncodingOf(long double value)
{
    Extended::Encoding e{};
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::memcpy(&e.Significand, bytes, sizeof e.Significand);
    std::memcpy(&e.SignExponent, bytes + sizeof e.Significand, sizeof e.SignExponent);
    return e;
}

// Bit for bit; a NaN only has to be a NaN, since which of two NaNs the hardware
// passes on is no part of the premium and not the same on every processor.
inline bool Same(Extended soft, long double hard)
{
    return std::isnan(hard) ? soft.IsNaN() : soft.X87Encoding() == EncodingOf(hard);
}

inline bool Same(double soft, double hard)
{
    return std::isnan(hard) ? std::isnan(soft) : std::memcmp(&soft, &hard, sizeof soft) == 0;
}

}  // namespace x87

#endif
