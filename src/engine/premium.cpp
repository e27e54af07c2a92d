// SPDX-License-Identifier: MIT
#include "engine/premium.h"

#include "engine/extended.h"
#include "engine/number_text.h"

namespace {

constexpr Extended LegalEntityFactor = Extended::OnePointFive;  // in place of Kvs x Ko
constexpr Extended TransitFactor = Extended::PointTwo;
constexpr Extended ForeignTerritory = Extended::Two;          // in place of Kt
constexpr Extended ForeignDrivers = Extended::OnePointThree;  // in place of Kvs

Extended Resident(const TariffState& s, VehicleGroup group, bool legal)
{
    switch (group) {
    case PassengerGroup:
        return legal ? Product(s.BaseRate, s.Kt, s.Kbm, LegalEntityFactor, s.Km, s.Kn)
                     : Product(s.BaseRate, s.Kt, s.Kbm, s.Kvs, s.Ko, s.Km, s.Ks, s.Kn);
    case OtherGroup:
        return legal ? Product(s.BaseRate, s.Kt, s.Kbm, LegalEntityFactor, s.Kn)
                     : Product(s.BaseRate, s.Kt, s.Kbm, s.Kvs, s.Ko, s.Ks, s.Kn);
    case TrailerGroup: return legal ? Product(s.BaseRate, s.Kt) : Product(s.BaseRate, s.Kt, s.Ks);
    case NoGroup: break;
    }
    return 0;
}

Extended Transit(const TariffState& s, VehicleGroup group, bool legal)
{
    switch (group) {
    case PassengerGroup:
        return legal ? Product(s.BaseRate, LegalEntityFactor, s.Km, TransitFactor, s.Kn)
                     : Product(s.BaseRate, s.Kvs, s.Ko, s.Km, TransitFactor, s.Kn);
    case OtherGroup:
        return legal ? Product(s.BaseRate, LegalEntityFactor, TransitFactor, s.Kn)
                     : Product(s.BaseRate, s.Kvs, s.Ko, TransitFactor, s.Kn);
    case TrailerGroup: return Product(TransitFactor, s.BaseRate);
    case NoGroup: break;
    }
    return 0;
}

Extended Foreign(const TariffState& s, VehicleGroup group, bool legal)
{
    switch (group) {
    case PassengerGroup:
        return legal
            ? Product(s.BaseRate, ForeignTerritory, LegalEntityFactor, s.Km, s.Kp, s.Kn)
            : Product(s.BaseRate, ForeignTerritory, ForeignDrivers, s.Ko, s.Km, s.Kp, s.Kn);
    case OtherGroup:
        return legal ? Product(s.BaseRate, ForeignTerritory, LegalEntityFactor, s.Kp, s.Kn)
                     : Product(s.BaseRate, ForeignTerritory, ForeignDrivers, s.Ko, s.Kp, s.Kn);
    case TrailerGroup: return Product(s.BaseRate, ForeignTerritory, s.Kp);
    case NoGroup: break;
    }
    return 0;
}

Extended UnionState(const TariffState& s, VehicleGroup group)
{
    switch (group) {
    case PassengerGroup: return Product(s.BaseRate, s.Km, s.Kp, s.Kn);
    case OtherGroup: return Product(s.BaseRate, s.Kp, s.Kn);
    case TrailerGroup: return Product(s.BaseRate, s.Kp);
    case NoGroup: break;
    }
    return 0;
}

// Keeps the premium when it is strictly below the bound, else takes the bound.
void Bound(double& tariff, Extended bound)
{
    if (!(tariff < bound))
        tariff = static_cast<double>(bound);
}

}  // namespace

double ComputeTariff(TariffState& s, VehicleGroup group, const RegimeFlags& flags)
{
    // No vehicle chosen gives 0 outright; the regimes below still write the state.
    double tariff = 0;

    if (!flags.Foreign && !flags.Transit)
        tariff = static_cast<double>(Resident(s, group, flags.LegalEntity));
    if (flags.Transit) {
        s.Kt = 1;
        tariff = static_cast<double>(Transit(s, group, flags.LegalEntity));
    }
    if (flags.Foreign) {
        if (!flags.UnionState) {
            s.Kt = 2;
            s.Kbm = 1;
            if (flags.LegalEntity) {
                s.Kvs = 1;
                s.Ko = 1.5;
            } else {
                s.Kvs = 1.3;
                s.Ko = 1;
            }
            tariff = static_cast<double>(Foreign(s, group, flags.LegalEntity));
        } else {
            s.Kt = 1;
            s.Kbm = 1;
            s.Kvs = 1;
            s.Ko = 1;
            tariff = static_cast<double>(UnionState(s, group));
        }
    }

    // The cap is three base rates in the territory, five with gross violations.
    // Both keep the territory factor: a cap without it would charge a driver with
    // violations less than one without them wherever Kt is above 5/3.
    if (s.Kn == 1)
        Bound(tariff, Product(3.0, s.BaseRate, s.Kt));
    if (s.Kn > 1)
        Bound(tariff, Product(5.0, s.BaseRate, s.Kt));
    return tariff;
}

std::string PremiumText(double tariff, std::string_view decimalSeparator)
{
    return FixedText(tariff, 2, 9, decimalSeparator);
}
