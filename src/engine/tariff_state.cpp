// SPDX-License-Identifier: MIT
#include "engine/tariff_state.h"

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
