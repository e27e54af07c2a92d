// SPDX-License-Identifier: MIT
#include "fakes/fake_label.h"

// Stores the text and notes each SetText in the journal, if one is set; the initial text is not
// noted.
FakeLabel::FakeLabel(std::string name, std::string text)
    : name_(std::move(name)), text_(std::move(text))
{}

void FakeLabel::SetText(const std::string& utf8)
{
    text_ = utf8;
    if (journal_)
        journal_->push_back(name_ + " «" + utf8 + "»");
}
