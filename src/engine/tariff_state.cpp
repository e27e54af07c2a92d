// SPDX-License-Identifier: MIT
#include "engine/tariff_state.h"

#include <bit>

namespace {

bool Same(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

void TariffState::Reset()
{
    TerritoryK1 = 0;
    TerritoryK2 = 0;
    BaseRate = 0;
    IsTractor = false;
    VehicleRow = 0;
    Kt = 0;
    Km = 0;
    Ks = 0;
    Kp = 0;
    Kvs = 0;
    Ko = 1;
    Kbm = 1;
    Kn = 1;
}

bool SameBits(const TariffState& a, const TariffState& b)
{
    return Same(a.TerritoryK1, b.TerritoryK1) && Same(a.TerritoryK2, b.TerritoryK2)
        && a.IsTractor == b.IsTractor && a.VehicleRow == b.VehicleRow
        && Same(a.BaseRate, b.BaseRate) && Same(a.Kt, b.Kt) && Same(a.Kvs, b.Kvs)
        && Same(a.Km, b.Km) && Same(a.Ks, b.Ks) && Same(a.Kp, b.Kp) && Same(a.Ko, b.Ko)
        && Same(a.Kbm, b.Kbm) && Same(a.Kn, b.Kn);
}
