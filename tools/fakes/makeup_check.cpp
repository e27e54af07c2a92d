// SPDX-License-Identifier: MIT
#include "fakes/makeup_check.h"

#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/extended.h"
#include "engine/number_text.h"
#include "fakes/fake_window.h"

namespace {

// Checks the make-up text against the controller's result and the labels. MakeupFault splits the
// text into lines and goes through them in order: the premium, one line per factor, the cap line
// if there is one, and the last line for missing choices. It stops at the first fault, and later
// steps index lines that earlier ones have proved present. ZeroFault takes over when the premium
// is 0.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The rest after the last line feed is added even when empty, so there is always a first and a
    // last line.
    lines.push_back(text.substr(start));
    return lines;
}

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// Writes an amount the way the make-up should show it, without the leading spaces of PremiumText.
std::string Roubles(double value, const std::string& separator)
{
    std::string text = PremiumText(value, separator);
    return text.substr(text.find_first_not_of(' ')) + " руб.";
}

// The number after the last " = " of a factor line, without its unit.
double FactorValue(const std::string& line, const std::string& separator)
{
    // The last " = " counts, so a line ending in " = 1,5 руб." yields "1,5".
    std::string value = line.substr(line.rfind(" = ") + 3);
    if (const std::size_t unit = value.find(" руб."); unit != std::string::npos)
        value.erase(unit);
    return TextToNumber(value, separator);
}

std::optional<std::string> ZeroFault(const FakeWindow& w, const std::vector<std::string>& lines,
                                     bool factorOfZero)
{
    // The words of the make-up for the choices, in the order of the choice list.
    constexpr const char* ChoiceWords[] = {"тип ТС",   "населенный пункт",     "возраст и стаж",
                                           "мощность", "период использования", "срок страхования"};
#define OSAGO_CHOICE_LABEL(button, label) &w.label,
    const FakeLabel* const labels[] = {OSAGO_CHOICES(OSAGO_CHOICE_LABEL)};
#undef OSAGO_CHOICE_LABEL
    // Words and labels pair by position; this proves only that their counts agree, not their
    // order.
    static_assert(std::size(ChoiceWords) == std::size(labels));
    const std::string& last = lines.back();
    const std::string_view intro = "Не выбраны: ";
    // Without a list of missing choices, only a factor of 0 explains the premium.
    if (!StartsWith(last, intro))
        return factorOfZero ? std::nullopt
                            : std::optional<std::string>("a premium of 0 that nothing explains");
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        const bool named = last.find(ChoiceWords[i]) != std::string::npos;
        if (named && !labels[i]->Text().empty())
            return "«" + std::string(ChoiceWords[i]) + "» is missing but chosen";
    }
    // The loop above tests the choices that are named; this tests the reverse, for the vehicle
    // type alone.
    if (w.BaseLabel.Text().empty() && last.find("тип ТС") == std::string::npos)
        return std::string("no vehicle type, and the make-up does not say so");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MakeupFault(const FakeWindow& w)
{
    const TariffResult& r = w.Controller.Result();
    const std::vector<std::string> lines = Lines(w.Controller.Makeup());
    if (lines[0] != "Тариф: " + Roubles(r.Tariff, w.Separator))
        return "the make-up starts «" + lines[0] + "»";
    // Must come before the loop, which reads lines[1 + i].
    if (lines.size() < 1 + r.FactorCount)
        return std::string("the make-up has fewer factor lines than the premium has factors");

    // Each factor as written, and as multiplied: both reach the premium.
    Extended exact;
    double written = 1;
    for (std::size_t i = 0; i < r.FactorCount; ++i) {
        const TariffFactor& f = r.Factors()[i];
        // Multiplied in Extended and rounded to double once, at the comparison, which is therefore
        // exact.
        exact = i == 0 ? f.Exact : exact * f.Exact;
        written *= FactorValue(lines[1 + i], w.Separator);
    }
    // A cap replaces the premium, so the factors must then give the product from before it.
    const double product = r.Cap ? r.Cap->Product : r.Tariff;
    if (r.FactorCount > 0 && static_cast<double>(exact) != product)
        return std::string("the factors do not multiply to the premium");
    // Rounding in double needs some room: a product of 5000 allows 5e-9. The negated <= also
    // catches a NaN.
    if (r.FactorCount > 0 && !(std::fabs(written - product) <= 1e-12 * std::fabs(product)))
        return "the written factors multiply to " + std::to_string(written);

    const bool capped = r.Cap && r.Tariff != 0;
    // With 7 factors the cap line would be lines[8].
    const std::size_t after = 1 + r.FactorCount;
    const bool capLine = lines.size() > after && StartsWith(lines[after], "Произведение ");
    if (capped != capLine)
        return std::string(capped ? "the cap is not told" : "a cap is told that did not apply");
    // The check above has shown that this line exists when capped.
    if (capped
        && lines[after]
            != "Произведение " + Roubles(r.Cap->Product, w.Separator)
                + " ограничено: " + GeneralText(r.Cap->Rates, w.Separator)
                + " × ТБ × Kt = " + Roubles(r.Tariff, w.Separator))
        return "the cap is told as «" + lines[after] + "»";
    if (r.Tariff == 0) {
        bool factorOfZero = false;
        for (const TariffFactor& f : r.Factors())
            factorOfZero = factorOfZero || f.Value == 0;
        return ZeroFault(w, lines, factorOfZero);
    }
    if (StartsWith(lines.back(), "Не выбраны"))
        return std::string("choices are missing under a premium that is not 0");
    return std::nullopt;
}
