// SPDX-License-Identifier: MIT
#pragma once

#include "controller/controls.h"

// The class list as the controller knows it: the index it selected or the user
// picked, recorded at the pick.
class RecordedClassList {
public:
    RecordedClassList(ClassList& list, int selected) : list_(list), selected_(selected) {}

    int SelectedIndex() const { return selected_; }
    void Select(int index)
    {
        selected_ = index;
        list_.Select(index);
    }
    // Takes the list's report of a user's pick.
    void Reported() { selected_ = list_.SelectedIndex(); }

    ClassList& List() { return list_; }

private:
    ClassList& list_;
    int selected_;
};
