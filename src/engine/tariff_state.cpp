// SPDX-License-Identifier: MIT
#include "engine/tariff_state.h"

#include <bit>

namespace {

// SameBits chains one Same call per listed field: overload resolution sends doubles to this bit
// comparison, and the bool and std::uint8_t fields to the template's ==.
bool Same(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <class Value> bool Same(Value a, Value b)
{
    return a == b;
}

}  // namespace

void TariffState::Reset()
{
    *this = TariffState{};
}

bool SameBits(const TariffState& a, const TariffState& b)
{
#define OSAGO_SAME_FIELD(type, name, reset) &&Same(a.name, b.name)
    return true OSAGO_TARIFF_FIELDS(OSAGO_SAME_FIELD);
#undef OSAGO_SAME_FIELD
}
