// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Every input of one premium calculation. Plain data: the window's handlers and
// the premium computation read and assign the fields directly, and the selection
// operations receive references to them as their outputs.
struct TariffState {
    double TerritoryK1 = 0;  // territory coefficient for every vehicle but tractors
    double TerritoryK2 = 0;  // territory coefficient for tractors and self-propelled machines
    bool IsTractor = false;
    std::uint8_t VehicleRow = 0;  // 0: no vehicle type chosen
    double BaseRate = 0;          // roubles
    double Kt = 0;
    double Kvs = 0;
    double Km = 0;
    double Ks = 0;
    double Kp = 0;
    double Ko = 1;
    double Kbm = 1;
    double Kn = 1;

    // Drops every choice: the chosen values become 0, Ko, Kbm and Kn the neutral 1.
    // The premium (Tariff) is not part of the record and is left alone.
    void Reset();

    friend bool operator==(const TariffState&, const TariffState&) = default;
};

// Equal field by field, bit for bit: a NaN equals the same NaN, 0 is not -0.
bool SameBits(const TariffState& a, const TariffState& b);
