// SPDX-License-Identifier: MIT
// The calculator window's behaviour as a controller free of any toolkit, the
// controls it reaches and the table of its buttons.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/premium.h"
#include "engine/tariff_state.h"
#include "window/controller/controls.h"
#include "window/controller/selection_operations.h"
#include "window/controller/window_controls.h"

// The controls of the calculator window, as the controller reaches them: the
// check boxes, the class list, then the labels, each in the lists' order.
struct MainControls {
#define OSAGO_CHECK_BOX_MEMBER(name, enabled, handler) CheckBox& name;
    OSAGO_CHECK_BOXES(OSAGO_CHECK_BOX_MEMBER)
#undef OSAGO_CHECK_BOX_MEMBER
    ClassList& KbmBox;
#define OSAGO_LABEL_MEMBER(name, text) Label& name;
    OSAGO_LABELS(OSAGO_LABEL_MEMBER)
#undef OSAGO_LABEL_MEMBER
};

// The calculator window's behaviour, free of any toolkit: every user action
// changes the tariff state, the controls and the labels and recomputes the premium.
// The constructor registers the check box and class list handlers with the
// controls; whoever builds the window calls FormCreate once the controls exist.
class MainController {
public:
    // decimalSeparator is asked at every use, so a change of the user's locale shows at once.
    MainController(const MainControls& controls, SelectionOperations& selections,
                   std::function<std::string()> decimalSeparator);
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void InostrannoeClick();
    void JurLicoClick();
    void TransitClick();
    void NoLimitClick();
    void KnBoxClick();
    void BukBoxClick();
    void KbmBoxChange();

    const TariffState& State() const { return state_; }
    double Tariff() const { return tariff_; }

private:
    using CoefficientSelection = bool (SelectionOperations::*)(std::string& caption,
                                                               double& coefficient);

    void Recalculate();
    // Opens a coefficient dialog; an accepted row shows in the label as
    // "caption  (coefficient)" and the premium is computed again.
    void ChooseCoefficient(CoefficientSelection select, double& coefficient, Label& label);
    void TakeKtFromTerritory();              // TerritoryK2 for tractors, TerritoryK1 otherwise
    std::string Number(double value) const;  // label numbers in the general form

    MainControls c_;
    SelectionOperations& selections_;
    std::function<std::string()> separator_;
    TariffState state_;
    double tariff_ = 0;  // the last computed premium, beside the state
};

// A button of the window: its name, the handler of a press and the selection it
// opens (none for "Новый расчет").
struct MainButton {
    const char* Name;
    void (MainController::*Click)();
    std::optional<Selection> Opens;
};

inline constexpr MainButton MainButtons[] = {
#define OSAGO_BUTTON_ENTRY(name, handler, opens) {#name, &MainController::handler, opens},
    OSAGO_BUTTONS(OSAGO_BUTTON_ENTRY)
#undef OSAGO_BUTTON_ENTRY
};
