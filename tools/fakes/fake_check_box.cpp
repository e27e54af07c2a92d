// SPDX-License-Identifier: MIT
#include "fakes/fake_check_box.h"

// Holds a name and two flags, and reports changes to an optional journal and toggle handler.
// SetChecked stores and notes the new state before the handler runs, so nested changes see it and
// are journalled after it.
FakeCheckBox::FakeCheckBox(std::string name, bool enabled)
    : name_(std::move(name)), enabled_(enabled)
{}

void FakeCheckBox::SetChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    Note(checked ? "on" : "off");
    if (handler_)
        handler_();
}

void FakeCheckBox::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Note(enabled ? "enabled" : "disabled");
}

bool FakeCheckBox::Click()
{
    if (!enabled_)
        return false;
    SetChecked(!checked_);
    return true;
}

void FakeCheckBox::Note(const char* what)
{
    if (journal_)
        journal_->push_back(name_ + " " + what);
}
