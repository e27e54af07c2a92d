// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "controller/controls.h"

class QComboBox;

// A drop-down list without free text as the controller sees it. Only
// QComboBox::activated, a pick by the user with mouse, keys or wheel, reaches the
// handler; selecting from code emits no activated.
class QtClassList final : public ClassList {
public:
    explicit QtClassList(QComboBox& box);

    int SelectedIndex() const override;
    void Select(int index) override;
    void OnUserPick(std::function<void()> handler) override;

private:
    QComboBox& box_;
    std::function<void()> handler_;
};
