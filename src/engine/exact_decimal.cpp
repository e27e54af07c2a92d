// SPDX-License-Identifier: MIT
#include "engine/exact_decimal.h"

#include <cassert>
#include <cmath>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 U128;

// Just enough of an unsigned big integer: little-endian 32-bit limbs.
class BigUint {
public:
    explicit BigUint(std::uint64_t v)
    {
        while (v) {
            limbs_.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    void MulSmall(std::uint32_t f)
    {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t t = std::uint64_t(limb) * f + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    // Floor division; returns whether the remainder was non-zero.
    bool DivSmall(std::uint32_t d)
    {
        std::uint64_t rem = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            const std::uint64_t cur = (rem << 32) | *it;
            *it = static_cast<std::uint32_t>(cur / d);
            rem = cur % d;
        }
        Trim();
        return rem != 0;
    }

    void ShiftLeft(unsigned bits)
    {
        const unsigned whole = bits / 32, part = bits % 32;
        if (part) {
            std::uint32_t carry = 0;
            for (auto& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry)
                limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0u);
    }

    // Floor shift; returns whether any bit shifted out was set.
    bool ShiftRight(unsigned bits)
    {
        const unsigned whole = bits / 32, part = bits % 32;
        bool lost = false;
        if (whole >= limbs_.size()) {
            lost = !limbs_.empty();
            limbs_.clear();
            return lost;
        }
        for (unsigned i = 0; i < whole; ++i)
            lost |= limbs_[i] != 0;
        limbs_.erase(limbs_.begin(), limbs_.begin() + whole);
        if (part) {
            lost |= (limbs_[0] & ((1u << part) - 1)) != 0;
            for (std::size_t i = 0; i < limbs_.size(); ++i) {
                const std::uint32_t hi = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
                limbs_[i] = (limbs_[i] >> part) | (hi << (32 - part));
            }
        }
        Trim();
        return lost;
    }

    // Only called once the value is known to be below 2^128.
    U128 ToU128() const
    {
        assert(limbs_.size() <= 4);
        U128 v = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it)
            v = (v << 32) | *it;
        return v;
    }

    std::size_t LimbCount() const { return limbs_.size(); }

private:
    void Trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

constexpr int FractionBits = 16;  // guard bits kept below the integer part
constexpr std::uint64_t Pow17 = 100000000000000000ull;
constexpr std::uint64_t Pow18 = 1000000000000000000ull;

int BitLength(U128 v)
{
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// floor(m * 2^e * 10^k * 2^FractionBits), and whether anything was cut off.
// Returns false when the result does not fit the window we need (k was off by a lot).
bool ScaledFloor(std::uint64_t m, int e, int k, U128& out, bool& sticky)
{
    BigUint a(m);
    sticky = false;
    int shift = e + FractionBits;
    if (k >= 0) {
        for (int i = 0; i < k; ++i)
            a.MulSmall(5);
        shift += k;  // 10^k = 5^k * 2^k
    }
    if (shift >= 0)
        a.ShiftLeft(static_cast<unsigned>(shift));
    else
        sticky |= a.ShiftRight(static_cast<unsigned>(-shift));
    for (int i = 0; i < -k; ++i)
        sticky |= a.DivSmall(10);
    if (a.LimbCount() > 4)
        return false;
    out = a.ToU128();
    return true;
}

}  // namespace

DecimalDigits EighteenDigits(double magnitude)
{
    assert(magnitude > 0 && std::isfinite(magnitude));
    int binExp = 0;
    const double frac = std::frexp(magnitude, &binExp);
    const auto m = static_cast<std::uint64_t>(std::ldexp(frac, 53));
    const int e = binExp - 53;

    // E = digits before the point; the estimate is corrected by exact checks.
    int E = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    U128 t = 0;
    bool sticky = false;
    for (;;) {
        const bool fits = ScaledFloor(m, e, 18 - E, t, sticky);
        const U128 lo = U128(Pow17) << FractionBits;
        const U128 hi = U128(Pow18) << FractionBits;
        if (!fits || t >= hi)
            ++E;
        else if (t < lo)
            --E;
        else
            break;
    }

    // Round to a 64-bit significand, ties to even (sticky breaks a tie upwards).
    const int drop = BitLength(t) - 64;
    const U128 half = U128(1) << (drop - 1);
    const U128 low = t & ((U128(1) << drop) - 1);
    U128 q = t >> drop;
    if (low > half || (low == half && (sticky || (q & 1))))
        ++q;
    // q * 2^(drop - FractionBits): now round that to an integer, ties to even.
    const int fracBits = FractionBits - drop;
    U128 n = q;
    if (fracBits > 0) {
        const U128 h = U128(1) << (fracBits - 1);
        const U128 f = q & ((U128(1) << fracBits) - 1);
        n = q >> fracBits;
        if (f > h || (f == h && (n & 1)))
            ++n;
    } else {
        n = q << -fracBits;
    }
    if (n >= Pow18)  // rounded up to a power of ten
        return {Pow17, E + 1};
    return {static_cast<std::uint64_t>(n), E};
}
