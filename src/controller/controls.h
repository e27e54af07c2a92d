// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

// What the calculator controller sees of the window's controls. Implementations
// keep the event rule: a check box reports every change of its checked state at
// once (nested inside SetChecked, also while disabled) and never a "change" to
// the state it already has; enabling, writing a label and selecting a class from
// code report nothing; the class list reports only a user's pick.

class CheckBox {
public:
    virtual ~CheckBox() = default;
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The controller registers its handler once; it runs on every change.
    virtual void OnToggled(std::function<void()> handler) = 0;
};

class Label {
public:
    virtual ~Label() = default;
    virtual void SetText(const std::string& utf8) = 0;
};

class ClassList {
public:
    virtual ~ClassList() = default;
    virtual int SelectedIndex() const = 0;
    virtual void Select(int index) = 0;
    // Runs only when the user picks an item.
    virtual void OnUserPick(std::function<void()> handler) = 0;
};
