// SPDX-License-Identifier: MIT
#include "fakes/fake_class_list.h"

#include <stdexcept>

// Keeps a selected index that is checked before it is stored, so a bad one throws and leaves the
// selection as it was. Select and Pick both note the index, but Pick alone then runs the handler,
// which already sees the new selection.
FakeClassList::FakeClassList(std::string name, int count, int selected)
    : name_(std::move(name)), count_(count), selected_(selected)
{
    CheckIndex(selected);
}

void FakeClassList::Select(int index)
{
    CheckIndex(index);
    selected_ = index;
    Note("select", index);
}

void FakeClassList::Pick(int index)
{
    CheckIndex(index);
    selected_ = index;
    Note("pick", index);
    if (handler_)
        handler_();
}

void FakeClassList::CheckIndex(int index) const
{
    if (index < 0 || index >= count_)
        throw std::out_of_range(name_ + ": no item " + std::to_string(index));
}

void FakeClassList::Note(const char* what, int index)
{
    if (journal_)
        journal_->push_back(name_ + " " + what + " " + std::to_string(index));
}
