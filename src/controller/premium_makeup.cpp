// SPDX-License-Identifier: MIT
#include "controller/premium_makeup.h"

#include <cstddef>
#include <vector>

#include "engine/number_text.h"
#include "tables/coefficient_tables.h"

namespace {

using K = FactorKind;

struct FactorWords {
    const char* Name;
    const char* What;
};

// There is no default case, so a compiler that checks enum switches can point out a new kind left
// without words; the empty pair after the switch serves only a value outside the enumerators.
FactorWords WordsOf(FactorKind kind)
{
    switch (kind) {
    case K::BaseRate: return {"ТБ", "базовая ставка"};
    case K::Kt: return {"Kt", "территория"};
    case K::Kbm: return {"Kbm", "класс по выплатам"};
    case K::Kvs: return {"Kvs", "возраст и стаж"};
    case K::Ko: return {"Ko", "ограничение лиц"};
    case K::LegalEntity: return {"Kvs × Ko", "юридическое лицо"};
    case K::Km: return {"Km", "мощность"};
    case K::Ks: return {"Ks", "период использования"};
    case K::Kp: return {"Kp", "срок страхования"};
    case K::Kn: return {"Kn", "грубые нарушения"};
    case K::Transit: return {"Транзит", "доля ставки"};
    }
    return {"", ""};
}

// The choice a factor comes from, when the user chooses it in a dialog.
const char* MissingName(FactorKind kind)
{
    switch (kind) {
    case K::BaseRate: return "тип ТС";
    case K::Kt: return "населенный пункт";
    case K::Kvs: return "возраст и стаж";
    case K::Km: return "мощность";
    case K::Ks: return "период использования";
    case K::Kp: return "срок страхования";
    // nullptr keeps a factor out of the missing list: the class, the boxes and the regime always
    // have some value, so nothing about them waits for a dialog.
    default: return nullptr;
    }
}

// An empty optional means not chosen, while a present but empty view is a choice whose row has no
// caption; Missing and Caption both rely on the difference. The views are passed on without
// copying the text.
MakeupChoices::Caption ChosenCaption(FactorKind kind, const MakeupChoices& c)
{
    switch (kind) {
    case K::BaseRate: return c.Vehicle;
    case K::Kt: return c.Territory;
    case K::Kvs: return c.Experience;
    case K::Km: return c.Power;
    case K::Ks: return c.Period;
    case K::Kp: return c.Term;
    default: return {};
    }
}

// The regime and the boxes speak before the dialogs: a foreign vehicle explains Kt and Kvs, then
// NoLimit explains Kvs, and only after that does the row the user chose. Kinds that break out of
// the switch fall through to that row's caption.
std::string Caption(FactorKind kind, const RegimeFlags& regime, const MakeupChoices& c)
{
    const char* const foreign = "транспортное средство иностранного государства";
    switch (kind) {
    case K::Kt:
        if (regime.Foreign)
            return foreign;
        break;
    case K::Kvs:
        if (regime.Foreign)
            return foreign;
        if (c.NoLimit)
            return "без ограничения лиц";
        break;
    case K::Kbm:
        // A negative class turns into a huge index in the cast, so at() throws for it as it does
        // for one past the end.
        return std::string("класс ") + KbmClassLabels.at(static_cast<std::size_t>(c.KbmClass));
    case K::Ko: return c.NoLimit ? "без ограничения лиц" : "с ограничением лиц";
    case K::LegalEntity: return "без ограничения лиц";
    case K::Kn: return c.GrossViolations ? "есть грубые нарушения" : "нет грубых нарушений";
    case K::Transit: return "следует транзитом";
    default: break;
    }
    const MakeupChoices::Caption chosen = ChosenCaption(kind, c);
    if (!chosen)
        return "не выбрано";
    return chosen->empty() ? std::string("без названия") : std::string(*chosen);
}

std::string Roubles(double value, std::string_view separator)
{
    std::string text = PremiumText(value, separator);
    // Drops leading blanks so that the amount fits inside a sentence; a text of blanks alone would
    // become empty, since npos erases all of it.
    text.erase(0, text.find_first_not_of(' '));
    return text + " руб.";
}

// With separator "," a Kt of 1.8 chosen as "Town" gives "Kt, территория: Town = 1,8"; only the
// base rate carries a currency.
std::string FactorLine(const TariffFactor& f, const RegimeFlags& regime, const MakeupChoices& c,
                       std::string_view separator)
{
    const FactorWords words = WordsOf(f.Kind);
    std::string value = GeneralText(f.Value, separator);
    if (f.Kind == K::BaseRate)
        value += " руб.";
    return std::string(words.Name) + ", " + words.What + ": " + Caption(f.Kind, regime, c) + " = "
        + value;
}

// The choices the premium still waits for: every factor of 0 not chosen yet.
// Without a vehicle type the factors are those of any vehicle but a car or a
// trailer (engine power is offered only once a car is chosen).
std::vector<const char*> Missing(const TariffResult& result, const TariffState& state,
                                 const RegimeFlags& regime, const MakeupChoices& c)
{
    // A result without factors has nothing to go through, so the tariff is computed here just to
    // learn which factors would apply; its premium is not used.
    const TariffResult factors =
        result.FactorCount > 0 ? result : ComputeTariff(state, OtherGroup, regime);
    std::vector<const char*> missing;
    for (const TariffFactor& f : factors.Factors()) {
        const char* name = MissingName(f.Kind);
        // Both tests matter: a chosen row whose value is 0 is not missing, and neither is a factor
        // that is not 0 without a choice.
        if (name && f.Value == 0 && !ChosenCaption(f.Kind, c))
            missing.push_back(name);
    }
    // Without factors in the result the vehicle type must head the list, even when the loop above
    // did not put it there.
    if (result.FactorCount == 0 && (missing.empty() || missing.front() != MissingName(K::BaseRate)))
        missing.insert(missing.begin(), MissingName(K::BaseRate));
    return missing;
}

}  // namespace

std::string PremiumMakeup(const TariffResult& result, const TariffState& state,
                          const RegimeFlags& regime, const MakeupChoices& choices,
                          std::string_view separator)
{
    // Appended piece by piece: GCC 12 at -O3 warns falsely of "literal" + string&&.
    std::string text = "Тариф: ";
    text += Roubles(result.Tariff, separator);
    for (const TariffFactor& f : result.Factors()) {
        text += '\n';
        text += FactorLine(f, regime, choices, separator);
    }
    // At a premium of 0 the cap line is left out and the missing choices below explain the zero
    // instead.
    if (result.Cap && result.Tariff != 0) {
        text += "\nПроизведение " + Roubles(result.Cap->Product, separator)
            + " ограничено: " + GeneralText(result.Cap->Rates, separator)
            + " × ТБ × Kt = " + Roubles(result.Cap->Bound, separator);
    }
    if (result.Tariff == 0) {
        // This may be empty, when a chosen row itself makes the premium 0; then no line is added.
        const std::vector<const char*> missing = Missing(result, state, regime, choices);
        if (!missing.empty()) {
            text += "\nНе выбраны: ";
            for (std::size_t i = 0; i < missing.size(); ++i)
                text += (i ? ", " : "") + std::string(missing[i]);
        }
    }
    return text;
}
