// SPDX-License-Identifier: MIT
#include "engine/premium.h"

#include "engine/number_text.h"
#include "engine/tariff_factors.h"

namespace {

using K = FactorKind;

// The factors of one formula, multiplied left to right in extended precision.
class Factors {
public:
    explicit Factors(TariffResult& result) : r_(result) {}

    Factors& Add(K kind, double value) { return Add(kind, value, Extended(value)); }
    Factors& Add(K kind, FixedFactor fixed) { return Add(kind, fixed.Value, fixed.Exact); }

    Extended Product() const
    {
        Extended product = r_.FactorsUsed[0].Exact;
        for (std::size_t i = 1; i < r_.FactorCount; ++i)
            product = product * r_.FactorsUsed[i].Exact;
        return product;
    }

private:
    Factors& Add(K kind, double value, Extended exact)
    {
        r_.FactorsUsed[r_.FactorCount++] = {kind, value, exact};
        return *this;
    }

    TariffResult& r_;
};

// The drivers' factors (a legal entity's in place of Kvs x Ko) and the power of a car.
void Drivers(const TariffState& s, VehicleGroup group, bool legal, Factors& f)
{
    if (legal)
        f.Add(K::LegalEntity, KoNoLimit);
    else
        f.Add(K::Kvs, s.Kvs).Add(K::Ko, s.Ko);
    if (group == PassengerGroup)
        f.Add(K::Km, s.Km);
}

void Resident(const TariffState& s, VehicleGroup group, bool legal, Factors& f)
{
    f.Add(K::BaseRate, s.BaseRate).Add(K::Kt, s.Kt);
    if (group == TrailerGroup) {
        if (!legal)
            f.Add(K::Ks, s.Ks);
        return;
    }
    f.Add(K::Kbm, s.Kbm);
    Drivers(s, group, legal, f);
    if (!legal)
        f.Add(K::Ks, s.Ks);
    f.Add(K::Kn, s.Kn);
}

void Transit(const TariffState& s, VehicleGroup group, bool legal, Factors& f)
{
    if (group == TrailerGroup) {
        f.Add(K::Transit, TransitShare).Add(K::BaseRate, s.BaseRate);
        return;
    }
    f.Add(K::BaseRate, s.BaseRate);
    Drivers(s, group, legal, f);
    f.Add(K::Transit, TransitShare).Add(K::Kn, s.Kn);
}

void Foreign(const TariffState& s, VehicleGroup group, bool legal, Factors& f)
{
    f.Add(K::BaseRate, s.BaseRate).Add(K::Kt, ForeignKt);
    if (group != TrailerGroup) {
        if (legal)
            f.Add(K::LegalEntity, KoNoLimit);
        else
            f.Add(K::Kvs, ForeignKvs).Add(K::Ko, s.Ko);
        if (group == PassengerGroup)
            f.Add(K::Km, s.Km);
    }
    f.Add(K::Kp, s.Kp);
    if (group != TrailerGroup)
        f.Add(K::Kn, s.Kn);
}

void UnionState(const TariffState& s, VehicleGroup group, Factors& f)
{
    f.Add(K::BaseRate, s.BaseRate);
    if (group == PassengerGroup)
        f.Add(K::Km, s.Km);
    f.Add(K::Kp, s.Kp);
    if (group != TrailerGroup)
        f.Add(K::Kn, s.Kn);
}

void Formula(const TariffState& s, VehicleGroup group, const RegimeFlags& flags, Factors& f)
{
    if (flags.Foreign && flags.UnionState)
        UnionState(s, group, f);
    else if (flags.Foreign)
        Foreign(s, group, flags.LegalEntity, f);
    else if (flags.Transit)
        Transit(s, group, flags.LegalEntity, f);
    else
        Resident(s, group, flags.LegalEntity, f);
}

// The cap is three base rates in the territory, five with gross violations.
// Both keep the territory factor: a cap without it would charge a driver with
// violations less than one without them wherever Kt is above 5/3.
void Bound(const TariffState& s, TariffResult& r)
{
    const FixedFactor* rates = s.Kn == 1 ? &CapRates : s.Kn > 1 ? &CapRatesWithViolations : nullptr;
    if (!rates)
        return;
    const Extended bound = Product(rates->Exact, s.BaseRate, s.Kt);
    // The premium stays only when strictly below the bound.
    if (r.Tariff < bound)
        return;
    r.Cap = TariffCap{rates->Value, static_cast<double>(bound), r.Tariff};
    r.Tariff = r.Cap->Bound;
}

}  // namespace

TariffState RegimeState(TariffState s, const RegimeFlags& flags)
{
    if (flags.Transit)
        s.Kt = 1;
    if (flags.Foreign) {
        s.Kbm = 1;
        if (flags.UnionState) {
            s.Kt = 1;
            s.Kvs = 1;
            s.Ko = 1;
        } else if (flags.LegalEntity) {
            s.Kt = ForeignKt.Value;
            s.Kvs = 1;
            s.Ko = KoNoLimit.Value;
        } else {
            s.Kt = ForeignKt.Value;
            s.Kvs = ForeignKvs.Value;
            s.Ko = 1;
        }
    }
    return s;
}

TariffResult ComputeTariff(const TariffState& state, VehicleGroup group, const RegimeFlags& flags)
{
    const TariffState s = RegimeState(state, flags);
    TariffResult r;
    // No vehicle chosen gives 0 outright; the cap still compares with it.
    if (group != NoGroup) {
        Factors f(r);
        Formula(s, group, flags, f);
        r.Tariff = static_cast<double>(f.Product());
    }
    Bound(s, r);
    return r;
}

std::string PremiumText(double tariff, std::string_view decimalSeparator)
{
    return FixedText(tariff, 2, 9, decimalSeparator);
}
