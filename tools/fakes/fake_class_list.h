// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controller/controls.h"

// A drop-down list without free text: selecting from code runs nothing; only a
// user's pick runs the handler, also a pick of the item already selected (as a
// toolkit's "activated" signal does).
class FakeClassList : public ClassList {
public:
    FakeClassList(std::string name, int count, int selected);

    int SelectedIndex() const override { return selected_; }
    void Select(int index) override;
    void OnUserPick(std::function<void()> handler) override { handler_ = std::move(handler); }

    // The user picks item `index` (0 to count - 1); anything else throws std::out_of_range.
    void Pick(int index);

    int Count() const { return count_; }
    // Noted there as "NAME select N" and "NAME pick N".
    void SetJournal(std::vector<std::string>* journal) { journal_ = journal; }

private:
    void CheckIndex(int index) const;
    void Note(const char* what, int index);

    std::string name_;
    int count_;
    int selected_;
    std::function<void()> handler_;
    std::vector<std::string>* journal_ = nullptr;
};
