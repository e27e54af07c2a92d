// SPDX-License-Identifier: MIT
// The calculator window's behaviour as a controller free of any toolkit, the
// controls it reaches and the table of its buttons.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "controller/calculation_history.h"
#include "controller/controls.h"
#include "controller/selection_operations.h"
#include "controller/window_controls.h"
#include "controller/window_record.h"
#include "engine/premium.h"
#include "engine/tariff_state.h"

// The calculator window's behaviour, free of any toolkit: every user action
// changes the tariff state, the controls and the labels and recomputes the premium.
// The constructor registers the check box and class list handlers with the
// controls; whoever builds the window calls FormCreate once the controls exist.
// The controller keeps its own record of every control (a box's checked state
// from the box's report of each change): the regime and every decision come from
// it, never from asking a control back. Each user action (a press through
// MainButtons, a box's change, a pick) is one step that Undo takes back.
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

    // Back to the window before the last step, and forward again; nothing when
    // there is no such step or an action is still running.
    void Undo();
    void Redo();
    std::size_t UndoSteps() const { return history_.UndoSteps(); }
    std::size_t RedoSteps() const { return history_.RedoSteps(); }

    // What the premium shown is made of, as a short text (see PremiumMakeup).
    std::string Makeup() const;
    // Runs after every write of the premium, for whoever tells it further.
    void OnPremiumShown(std::function<void()> shown) { premiumShown_ = std::move(shown); }

    // Runs a handler as one user action, recorded as one step when it changed the
    // window; nested inside another action it is part of that one.
    template <void (MainController::*Handler)()> void Act()
    {
        AsOneStep([this] { (this->*Handler)(); });
    }

    const TariffState& State() const { return state_; }
    double Tariff() const { return result_.Tariff; }
    // Whether the premium was computed since the window was made ("0" shows before).
    bool PremiumComputed() const { return computed_; }
    const TariffResult& Result() const { return result_; }
    RegimeFlags Regime() const;

private:
    using CoefficientSelection = bool (SelectionOperations::*)(std::string& caption,
                                                               double& coefficient);

    void Recalculate();
    void ShowPremium();
    void AsOneStep(const std::function<void()>& action);
    void EndStep(WindowRecord before);  // a step when the window differs from `before`
    WindowRecord Record() const;
    void Restore(WindowRecord record);
    // Opens a coefficient dialog; an accepted row shows in the label as
    // "caption  (coefficient)" and the premium is computed again.
    void ChooseCoefficient(CoefficientSelection select, double& coefficient, RecordedLabel& label);
    void TakeKtFromTerritory();              // TerritoryK2 for tractors, TerritoryK1 otherwise
    std::string Number(double value) const;  // label numbers in the general form

    RecordedControls c_;
    SelectionOperations& selections_;
    std::function<std::string()> separator_;
    TariffState state_;
    TariffResult result_;    // the last computed premium, beside the state
    bool computed_ = false;  // before the first computation the premium shows "0"
    CalculationHistory history_;
    int depth_ = 0;           // actions running, nested in one another
    bool restoring_ = false;  // the boxes' handlers stay quiet while a record is put back
    std::function<void()> premiumShown_;
};

// A button of the window: its name, the handler of a press (one step of the
// calculation) and the selection it opens (none for "Новый расчет").
struct MainButton {
    const char* Name;
    void (MainController::*Click)();
    std::optional<Selection> Opens;
};

inline constexpr MainButton MainButtons[] = {
#define OSAGO_BUTTON_ENTRY(name, handler, opens)                                                   \
    {#name, &MainController::Act<&MainController::handler>, opens},
    OSAGO_BUTTONS(OSAGO_BUTTON_ENTRY)
#undef OSAGO_BUTTON_ENTRY
};
