// SPDX-License-Identifier: MIT
#include "controller/main_controller.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "controller/premium_makeup.h"
#include "engine/number_text.h"
#include "tables/coefficient_tables.h"
#include "tables/vehicle_types.h"

MainController::MainController(const MainControls& controls, SelectionOperations& selections,
                               std::function<std::string()> decimalSeparator)
    : c_(RecordControls(controls)), selections_(selections), separator_(std::move(decimalSeparator))
{
    // A step starts before the report of the change that makes it is taken; a
    // report while a record is put back is taken and nothing runs.
#define OSAGO_BIND_CHECK_BOX(name, enabled, handler)                                               \
    c_.name.Box().OnToggled([this] {                                                               \
        if (restoring_) {                                                                          \
            c_.name.Reported();                                                                    \
            return;                                                                                \
        }                                                                                          \
        AsOneStep([this] {                                                                         \
            c_.name.Reported();                                                                    \
            handler();                                                                             \
        });                                                                                        \
    });
    OSAGO_CHECK_BOXES(OSAGO_BIND_CHECK_BOX)
#undef OSAGO_BIND_CHECK_BOX
    c_.KbmBox.List().OnUserPick([this] {
        AsOneStep([this] {
            c_.KbmBox.Reported();
            KbmBoxChange();
        });
    });
}

RegimeFlags MainController::Regime() const
{
    RegimeFlags flags;
    flags.Foreign = c_.Inostrannoe.Checked();
    flags.Transit = c_.Transit.Checked();
    flags.UnionState = c_.BukBox.Checked();
    flags.LegalEntity = c_.JurLico.Checked();
    return flags;
}

std::string MainController::Number(double value) const
{
    return GeneralText(value, separator_());
}

void MainController::TakeKtFromTerritory()
{
    state_.Kt = state_.IsTractor ? state_.TerritoryK2 : state_.TerritoryK1;
}

void MainController::Recalculate()
{
    // The regime is whatever the boxes are right now, also in the middle of a
    // cascade; its values stay in the state, which shows them.
    const RegimeFlags regime = Regime();
    state_ = RegimeState(state_, regime);
    result_ = ComputeTariff(state_, GroupOfRow(state_.VehicleRow), regime);
    computed_ = true;
    ShowPremium();
}

void MainController::ShowPremium()
{
    c_.Itogo.SetText(PremiumText(result_.Tariff, separator_()));
    if (premiumShown_)
        premiumShown_();
}

std::string MainController::Makeup() const
{
    const auto caption = [](const RecordedLabel& label) -> MakeupChoices::Caption {
        if (!label.Caption())
            return std::nullopt;
        return *label.Caption();
    };
    // The captions in the order of the choices, as MakeupChoices holds them.
#define OSAGO_MAKEUP_CAPTION(button, label) caption(c_.label),
    const MakeupChoices choices{OSAGO_CHOICES(OSAGO_MAKEUP_CAPTION) c_.KbmBox.SelectedIndex(),
                                c_.NoLimit.Checked(), c_.KnBox.Checked()};
#undef OSAGO_MAKEUP_CAPTION
    return PremiumMakeup(result_, state_, Regime(), choices, separator_());
}

WindowRecord MainController::Record() const
{
    return {TakeRecord(c_), state_, result_, computed_};
}

void MainController::AsOneStep(const std::function<void()>& action)
{
    if (depth_ > 0) {
        action();
        return;
    }
    WindowRecord before = Record();
    ++depth_;
    try {
        action();
    } catch (...) {
        // What the failed action changed is a step too: undo takes it back.
        --depth_;
        EndStep(std::move(before));
        throw;
    }
    --depth_;
    EndStep(std::move(before));
}

void MainController::EndStep(WindowRecord before)
{
    const bool same = SameControls(c_, before.Shown) && SameBits(state_, before.State)
        && std::bit_cast<std::uint64_t>(result_.Tariff)
            == std::bit_cast<std::uint64_t>(before.Result.Tariff)
        && computed_ == before.Computed;
    if (!same)
        history_.Changed(std::move(before));
}

void MainController::Restore(WindowRecord record)
{
    // The premium is written anew, with the separator of the locale now.
    if (record.Computed)
        record.Shown.Itogo =
            RecordedLabel::State({PremiumText(record.Result.Tariff, separator_()), std::nullopt});
    restoring_ = true;
    try {
        RestoreRecord(c_, record.Shown);
    } catch (...) {
        restoring_ = false;
        throw;
    }
    restoring_ = false;
    state_ = record.State;
    result_ = record.Result;
    computed_ = record.Computed;
    if (premiumShown_)
        premiumShown_();
}

void MainController::Undo()
{
    if (depth_ > 0)
        return;
    if (std::optional<WindowRecord> back = history_.Undo(Record()))
        Restore(std::move(*back));
}

void MainController::Redo()
{
    if (depth_ > 0)
        return;
    if (std::optional<WindowRecord> forward = history_.Redo(Record()))
        Restore(std::move(*forward));
}

void MainController::FormCreate()
{
    state_.Reset();
    c_.KbmBox.Select(KbmInitialClass);
#define OSAGO_EMPTY_CHOICE(button, label) c_.label.SetText("");
    OSAGO_CHOICES(OSAGO_EMPTY_CHOICE)
#undef OSAGO_EMPTY_CHOICE
    c_.NoLimit.SetEnabled(true);
    c_.Transit.SetEnabled(true);
    // Each box that was checked runs its handler here, nested.
    c_.NoLimit.SetChecked(false);
    c_.Transit.SetChecked(false);
}

void MainController::Button1Click()
{
    std::string caption;
    if (!selections_.SelectVehicleType(caption, state_.IsTractor, state_.BaseRate,
                                       state_.VehicleRow))
        return;
    c_.BaseLabel.ShowChoice(caption, Number(state_.BaseRate) + " руб.");
    Recalculate();
    // A trailer has no drivers to limit; another row does not enable the box again.
    if (GroupOfRow(state_.VehicleRow) == TrailerGroup) {
        c_.NoLimit.SetChecked(false);
        c_.NoLimit.SetEnabled(false);
    }
    TakeKtFromTerritory();
    Recalculate();
}

void MainController::Button2Click()
{
    // Each box in the window's order, its handler running nested where it was checked.
#define OSAGO_UNCHECK(name, enabled, handler) c_.name.SetChecked(false);
    OSAGO_CHECK_BOXES(OSAGO_UNCHECK)
#undef OSAGO_UNCHECK
    c_.Itogo.SetText("0");
    FormCreate();
    InostrannoeClick();
}

void MainController::Button3Click()
{
    if (c_.Transit.Checked())
        return;
    if (c_.Inostrannoe.Checked())
        return;
    std::string name;
    if (!selections_.SelectTerritory(name, state_.TerritoryK1, state_.TerritoryK2))
        return;
    TakeKtFromTerritory();
    c_.MestoLabel.ShowChoice(name, Number(state_.TerritoryK1) + "; " + Number(state_.TerritoryK2));
    Recalculate();
}

void MainController::ChooseCoefficient(CoefficientSelection select, double& coefficient,
                                       RecordedLabel& label)
{
    std::string caption;
    if (!(selections_.*select)(caption, coefficient))
        return;
    label.ShowChoice(caption, Number(coefficient));
    Recalculate();
}

void MainController::Button4Click()
{
    if (c_.Inostrannoe.Checked() || c_.NoLimit.Checked())
        return;
    ChooseCoefficient(&SelectionOperations::SelectExperience, state_.Kvs, c_.ExpLabel);
}

void MainController::Button5Click()
{
    // Engine power takes part only for passenger cars; no vehicle chosen is refused too.
    if (GroupOfRow(state_.VehicleRow) != PassengerGroup)
        return;
    ChooseCoefficient(&SelectionOperations::SelectPower, state_.Km, c_.PowerLabel);
}

void MainController::Button6Click()
{
    if (c_.Transit.Checked())
        return;
    ChooseCoefficient(&SelectionOperations::SelectPeriod, state_.Ks, c_.PeriodLabel);
}

void MainController::Button7Click()
{
    if (c_.Transit.Checked())
        return;
    ChooseCoefficient(&SelectionOperations::SelectTerm, state_.Kp, c_.SrokLabel);
}

void MainController::InostrannoeClick()
{
    FormCreate();
    // The reset made Kn 1; KnBox keeps its check, so Kn follows the box again.
    state_.Kn = c_.KnBox.Checked() ? KnGrossViolations.Value : 1;
    if (c_.Inostrannoe.Checked()) {
        c_.BukBox.SetEnabled(true);
        c_.NoLimit.SetChecked(false);
        c_.NoLimit.SetEnabled(false);
        c_.Transit.SetChecked(false);
        c_.Transit.SetEnabled(false);
    } else {
        c_.BukBox.SetEnabled(false);
        c_.BukBox.SetChecked(false);
    }
    JurLicoClick();
}

void MainController::JurLicoClick()
{
    if (c_.JurLico.Checked()) {
        // A checked NoLimit runs NoLimitClick here, which calls this handler once more.
        c_.NoLimit.SetChecked(false);
        c_.NoLimit.SetEnabled(false);
    } else if (!c_.Inostrannoe.Checked()) {
        c_.NoLimit.SetEnabled(true);
    }
    Recalculate();
}

void MainController::TransitClick()
{
    if (c_.Transit.Checked()) {
        state_.Kt = 1;
        c_.MestoLabel.SetText("");
    }
    Recalculate();
}

void MainController::NoLimitClick()
{
    state_.Ko = 1;
    if (c_.NoLimit.Checked()) {
        // With no limit on the drivers their age and experience no longer count.
        state_.Ko = KoNoLimit.Value;
        c_.ExpLabel.SetText("");
        state_.Kvs = 1;
        Recalculate();
    } else {
        JurLicoClick();
    }
}

void MainController::KnBoxClick()
{
    state_.Kn = c_.KnBox.Checked() ? KnGrossViolations.Value : 1;
    Recalculate();
}

void MainController::BukBoxClick()
{
    Recalculate();
}

void MainController::KbmBoxChange()
{
    // at(): the list offers exactly the 15 classes, so a bad index is a binding fault.
    state_.Kbm = KbmTable.at(static_cast<std::size_t>(c_.KbmBox.SelectedIndex()));
    Recalculate();
}
