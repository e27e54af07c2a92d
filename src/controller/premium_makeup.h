// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/premium.h"
#include "engine/tariff_state.h"

// What the window shows of the choices behind a premium: the row captions of the
// choices in the order of OSAGO_CHOICES (none while not chosen), the class and the boxes that name a
// coefficient.
struct MakeupChoices {
    using Caption = std::optional<std::string_view>;
    Caption Vehicle;
    Caption Territory;
    Caption Experience;
    Caption Power;
    Caption Period;
    Caption Term;
    int KbmClass = 0;
    bool NoLimit = false;
    bool GrossViolations = false;
};

// The premium's make-up, in Russian, one item a line: the premium, then each
// factor in the order the premium multiplies them as "NAME, what: caption =
// value", the cap when it took the premium's place (with the product before
// it), and while the premium is 0 the choices still missing. Numbers are
// written as the window writes them, with the given decimal separator.
std::string PremiumMakeup(const TariffResult& result, const TariffState& state,
                          const RegimeFlags& regime, const MakeupChoices& choices,
                          std::string_view decimalSeparator);
