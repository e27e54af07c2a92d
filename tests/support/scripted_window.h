// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPushButton>

#include <memory>
#include <utility>

#include "fakes/scripted_selections.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace support {

// The base of a test object whose test functions each get a main window of its
// own, with dialogs that answer from a script: MakeWindow() from init(), and
// DropWindow() from cleanup(). Link osago_window and osago_fakes.
class ScriptedWindowTest : public QObject {
protected:
    void MakeWindow()
    {
        selections_ = new ScriptedSelections;
        window_ = std::make_unique<TfrmMain>(std::unique_ptr<SelectionOperations>(selections_));
    }
    void DropWindow() { window_.reset(); }
    // The worked calculation: a car of row 2 (1980) in a territory of 1.8, Kvs
    // 1.3, power 1, period 1; the premium shows «  4633,20».
    void CalculateWorkedPremium()
    {
        using Dialog = ScriptedSelections::Dialog;
        const std::pair<QPushButton*, ScriptedSelections::Answer> steps[] = {
            {window_->Button1, ScriptedSelections::AcceptRow(Dialog::VehicleType, 2)},
            {window_->Button3, ScriptedSelections::AcceptTerritory("Москва", 1.8, 1.5)},
            {window_->Button4, ScriptedSelections::AcceptRow(Dialog::Experience, 0)},
            {window_->Button5, ScriptedSelections::AcceptRow(Dialog::Power, 2)},
            {window_->Button6, ScriptedSelections::AcceptRow(Dialog::Period, 7)},
        };
        for (const auto& [button, answer] : steps) {
            selections_->Expect(answer);
            button->click();
        }
    }

    ScriptedSelections* selections_ = nullptr;  // owned by the window
    std::unique_ptr<TfrmMain> window_;
    uitest::ModalWatchdog watchdog_;
};

}  // namespace support
