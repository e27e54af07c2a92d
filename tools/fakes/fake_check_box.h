// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controller/controls.h"

// A check box that keeps the event rule to the letter: every change of the checked
// state runs the handler at once, nested inside SetChecked, also while disabled;
// setting the state it already has runs nothing; enabling runs nothing.
class FakeCheckBox : public CheckBox {
public:
    explicit FakeCheckBox(std::string name, bool enabled = true);

    bool Checked() const override { return checked_; }
    void SetChecked(bool checked) override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    void OnToggled(std::function<void()> handler) override { handler_ = std::move(handler); }

    // A user's click: toggles an enabled box; a disabled one takes no input.
    // Returns whether the click was taken.
    bool Click();

    const std::string& Name() const { return name_; }
    // Changes are written there as "NAME on", "NAME off", "NAME enabled", "NAME disabled".
    void SetJournal(std::vector<std::string>* journal) { journal_ = journal; }

private:
    void Note(const char* what);

    std::string name_;
    bool checked_ = false;
    bool enabled_;
    std::function<void()> handler_;
    std::vector<std::string>* journal_ = nullptr;
};
