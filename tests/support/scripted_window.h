// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <memory>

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

    ScriptedSelections* selections_ = nullptr;  // owned by the window
    std::unique_ptr<TfrmMain> window_;
    uitest::ModalWatchdog watchdog_;
};

}  // namespace support
