// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>

// The premium is defined on x87 extended precision: every product is evaluated
// left to right with a 64-bit significand, rounded to nearest (ties to even)
// after each step, then stored as a double. This is that arithmetic in integers,
// so every machine gives what an x87 under Linux's default precision control
// gives, bit for bit, for finite and infinite values; a NaN stays a NaN.
namespace extended_detail {

struct WideProduct {
    std::uint64_t High;
    std::uint64_t Low;
};

// a * b in full from 32-bit halves, for compilers without a 128-bit integer.
constexpr WideProduct MultiplyWideByHalves(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t mask = 0xFFFFFFFFu;
    const std::uint64_t ll = (a & mask) * (b & mask);
    const std::uint64_t lh = (a & mask) * (b >> 32);
    const std::uint64_t hl = (a >> 32) * (b & mask);
    const std::uint64_t hh = (a >> 32) * (b >> 32);
    const std::uint64_t mid = (ll >> 32) + (lh & mask) + (hl & mask);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & mask)};
}

constexpr WideProduct MultiplyWide(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    __extension__ using U128 = unsigned __int128;
    const U128 p = static_cast<U128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return MultiplyWideByHalves(a, b);
#endif
}

}  // namespace extended_detail

class Extended {
public:
    // The x87 memory image: the significand with its explicit integer bit, and
    // the sign above the 15-bit biased exponent.
    struct Encoding {
        std::uint64_t Significand;
        std::uint16_t SignExponent;
        friend constexpr bool operator==(const Encoding&, const Encoding&) = default;
    };

    constexpr Extended() = default;  // +0

    // Exact, as the x87 loads a double: subnormals come out normalised, a
    // signalling NaN comes out quiet.
    constexpr Extended(double value);  // implicit: widening is exact

    // The value nearest to numerator / denominator (neither zero).
    static constexpr Extended Nearest(std::uint32_t numerator, std::uint32_t denominator);

    // Rounded to nearest, ties to even, at 64 significand bits.
    friend constexpr Extended operator*(Extended a, Extended b);

    // Rounded to nearest, ties to even, with the double's overflow to infinity
    // and its subnormals; the one rounding the x87 store makes.
    constexpr explicit operator double() const;

    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b);
    friend constexpr bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

    constexpr Encoding X87Encoding() const;
    constexpr bool IsNaN() const { return kind_ == Kind::NaN; }

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

    static constexpr std::uint64_t Top = std::uint64_t(1) << 63;
    static constexpr std::uint64_t QuietBit = std::uint64_t(1) << 62;
    static constexpr std::uint64_t Infinity = 0x7FF0000000000000;  // as a double's bits
    static constexpr int DoubleMinExponent = -1074;  // of the smallest subnormal's bit
    static constexpr int DoubleMaxExponent = 1023;
    static constexpr int X87MinExponent = -16382;  // of the smallest normal
    static constexpr int X87MaxExponent = 16383;

    // A product of up to a dozen doubles (and the constants, each within a factor
    // of 8 of 1) stays far inside the x87 normal range, so the exponent is a plain
    // integer with no x87 overflow, underflow or extended subnormals to model.
    static_assert(12 * (DoubleMinExponent - 3) > X87MinExponent);
    static_assert(12 * (DoubleMaxExponent + 3) < X87MaxExponent);

    constexpr Extended(Kind kind, bool negative, int exponent, std::uint64_t significand)
        : significand_(significand), exponent_(exponent), kind_(kind), negative_(negative)
    {}
    static constexpr Extended FiniteProduct(Extended a, Extended b, bool negative);
    static constexpr Extended NaNOf(Extended a, Extended b);
    constexpr double FiniteToDouble() const;
    constexpr int SignOf() const;

    // Finite: value = significand * 2^(exponent - 63), the top bit of the
    // significand set. NaN: the significand is the x87 payload.
    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = 0;
    Kind kind_ = Kind::Zero;
    bool negative_ = false;
};

constexpr Extended::Extended(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int field = static_cast<int>(bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    negative_ = bits >> 63;
    if (field != 0 && field != 0x7FF) {
        kind_ = Kind::Finite;
        exponent_ = field - 1023;
        significand_ = Top | (fraction << 11);
    } else if (field == 0x7FF) {
        kind_ = fraction == 0 ? Kind::Infinite : Kind::NaN;
        significand_ = fraction == 0 ? Top : Top | QuietBit | (fraction << 11);
    } else if (fraction != 0) {
        const int shift = std::countl_zero(fraction);
        kind_ = Kind::Finite;
        exponent_ = DoubleMinExponent + 63 - shift;
        significand_ = fraction << shift;
    }
}

constexpr Extended Extended::Nearest(std::uint32_t numerator, std::uint32_t denominator)
{
    // Long division, one bit at a time: 1 <= n / d < 2 first, then 64 quotient bits.
    std::uint64_t n = numerator;
    std::uint64_t d = denominator;
    int exponent = 0;
    for (; n >= 2 * d; d <<= 1)
        ++exponent;
    for (; n < d; n <<= 1)
        --exponent;
    std::uint64_t q = 0;
    for (int bit = 0; bit < 64; ++bit, n <<= 1) {
        q <<= 1;
        if (n >= d) {
            q |= 1;
            n -= d;
        }
    }
    // n is now twice the remainder; a carry out of q cannot happen for these small ratios.
    if (n > d || (n == d && (q & 1)))
        ++q;
    return Extended(Kind::Finite, false, exponent, q);
}

constexpr Extended Extended::FiniteProduct(Extended a, Extended b, bool negative)
{
    const extended_detail::WideProduct p =
        extended_detail::MultiplyWide(a.significand_, b.significand_);
    // The product has 127 or 128 bits: bring its top bit to bit 127.
    int exponent = a.exponent_ + b.exponent_;
    std::uint64_t high = p.High;
    std::uint64_t low = p.Low;
    if (high & Top) {
        ++exponent;
    } else {
        high = high << 1 | low >> 63;
        low <<= 1;
    }
    // Up when the rest is above half, or half with an odd last bit.
    if (low > Top || (low == Top && (high & 1))) {
        if (++high == 0) {  // carried out: 2^64
            high = Top;
            ++exponent;
        }
    }
    assert(exponent >= X87MinExponent && exponent <= X87MaxExponent);
    return Extended(Kind::Finite, negative, exponent, high);
}

// The x87 rule: the NaN operand, or of two the one with the larger payload.
constexpr Extended Extended::NaNOf(Extended a, Extended b)
{
    if (a.kind_ != Kind::NaN)
        return b;
    if (b.kind_ != Kind::NaN || a.significand_ > b.significand_)
        return a;
    if (b.significand_ > a.significand_)
        return b;
    return a.negative_ ? b : a;
}

constexpr Extended operator*(Extended a, Extended b)
{
    using Kind = Extended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Finite && b.kind_ == Kind::Finite)
        return Extended::FiniteProduct(a, b, negative);
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN)
        return Extended::NaNOf(a, b);
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
        if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero)  // the x87's default NaN
            return Extended(Kind::NaN, true, 0, Extended::Top | Extended::QuietBit);
        return Extended(Kind::Infinite, negative, 0, Extended::Top);
    }
    return Extended(Kind::Zero, negative, 0, 0);
}

constexpr double Extended::FiniteToDouble() const
{
    const std::uint64_t sign = std::uint64_t(negative_) << 63;
    if (exponent_ >= -1022 && exponent_ <= DoubleMaxExponent) {
        // 11 bits below the double's last place. The integer bit adds one to the
        // biased exponent, as does a carry out of the rounding; a carry out of the
        // largest exponent gives exactly the bits of infinity.
        const std::uint64_t kept = significand_ >> 11;
        const std::uint64_t rest = significand_ & 0x7FF;
        const std::uint64_t up = static_cast<std::uint64_t>(rest > 0x400)
            | (static_cast<std::uint64_t>(rest == 0x400) & kept);
        const std::uint64_t magnitude = (std::uint64_t(exponent_ + 1022) << 52) + kept + up;
        return std::bit_cast<double>(sign | magnitude);
    }
    if (exponent_ > DoubleMaxExponent)
        return std::bit_cast<double>(sign | Infinity);
    // A subnormal: more bits below the last place; it may round up into the normals.
    const int drop = DoubleMinExponent + 63 - exponent_;
    if (drop > 64)
        return std::bit_cast<double>(sign);
    std::uint64_t kept = drop == 64 ? 0 : significand_ >> drop;
    const std::uint64_t rest = drop == 64 ? significand_ : significand_ << (64 - drop);
    if (rest > Top || (rest == Top && (kept & 1)))
        ++kept;
    return std::bit_cast<double>(sign | kept);
}

constexpr Extended::operator double() const
{
    const std::uint64_t sign = std::uint64_t(negative_) << 63;
    switch (kind_) {
    case Kind::Zero: return std::bit_cast<double>(sign);
    case Kind::Finite: return FiniteToDouble();
    case Kind::Infinite: return std::bit_cast<double>(sign | Infinity);
    case Kind::NaN: break;
    }
    return std::bit_cast<double>(sign | Infinity
                                 | ((significand_ >> 11) & ((std::uint64_t(1) << 52) - 1)));
}

constexpr int Extended::SignOf() const
{
    return kind_ == Kind::Zero ? 0 : negative_ ? -1 : 1;
}

constexpr std::partial_ordering operator<=>(Extended a, Extended b)
{
    using Kind = Extended::Kind;
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN)
        return std::partial_ordering::unordered;
    if (a.SignOf() != b.SignOf() || a.SignOf() == 0)
        return a.SignOf() <=> b.SignOf();
    std::strong_ordering magnitude = a.kind_ <=> b.kind_;  // Finite below Infinite
    if (magnitude == 0 && a.kind_ == Kind::Finite) {
        magnitude = a.exponent_ <=> b.exponent_;
        if (magnitude == 0)
            magnitude = a.significand_ <=> b.significand_;
    }
    return a.negative_ ? 0 <=> magnitude : magnitude <=> 0;
}

constexpr Extended::Encoding Extended::X87Encoding() const
{
    const auto sign = static_cast<std::uint16_t>(negative_ ? 0x8000 : 0);
    switch (kind_) {
    case Kind::Zero: return {0, sign};
    case Kind::Finite:
        return {significand_, static_cast<std::uint16_t>(sign | (exponent_ + 16383))};
    case Kind::Infinite:
    case Kind::NaN: break;
    }
    return {significand_, static_cast<std::uint16_t>(sign | 0x7FFF)};
}

// first * rest[0] * rest[1] * ..., strictly left to right, each step in Extended.
template <typename... Rest> constexpr Extended Product(Extended first, Rest... rest)
{
    Extended result = first;
    ((result = result * Extended(rest)), ...);
    return result;
}
