// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The fields of the state, each written once: X(type, name, value after a
// reset, which is also the value it is made with). Reset, SameBits and the
// fakes' snapshot go over this list.
#define OSAGO_TARIFF_FIELDS(X)                                                                     \
    X(double, TerritoryK1, 0) /* for every vehicle but tractors */                                 \
    X(double, TerritoryK2, 0) /* for tractors and self-propelled machines */                       \
    X(bool, IsTractor, false)                                                                      \
    X(std::uint8_t, VehicleRow, 0) /* 0: no vehicle type chosen */                                 \
    X(double, BaseRate, 0)         /* roubles */                                                   \
    X(double, Kt, 0)                                                                               \
    X(double, Kvs, 0)                                                                              \
    X(double, Km, 0)                                                                               \
    X(double, Ks, 0)                                                                               \
    X(double, Kp, 0)                                                                               \
    X(double, Ko, 1)                                                                               \
    X(double, Kbm, 1)                                                                              \
    X(double, Kn, 1)

// Every input of one premium calculation. Plain data: the window's handlers and
// the premium computation read and assign the fields directly, and the selection
// operations receive references to them as their outputs.
struct TariffState {
#define OSAGO_TARIFF_FIELD(type, name, reset) type name = reset;
    OSAGO_TARIFF_FIELDS(OSAGO_TARIFF_FIELD)
#undef OSAGO_TARIFF_FIELD

    // Drops every choice: each field back to its value in the list (the chosen
    // values 0, Ko, Kbm and Kn the neutral 1).
    // The premium (Tariff) is not part of the record and is left alone.
    void Reset();

    friend bool operator==(const TariffState&, const TariffState&) = default;
};

// Equal field by field, bit for bit: a NaN equals the same NaN, 0 is not -0.
bool SameBits(const TariffState& a, const TariffState& b);
