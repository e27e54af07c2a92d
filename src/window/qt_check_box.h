// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "controller/controls.h"

class QCheckBox;

// A QCheckBox as the controller sees it. QCheckBox::toggled already keeps the
// event rule: it is emitted at once inside setChecked, also for a disabled box,
// and not when the state does not change.
class QtCheckBox final : public CheckBox {
public:
    explicit QtCheckBox(QCheckBox& box);

    bool Checked() const override;
    void SetChecked(bool checked) override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    void OnToggled(std::function<void()> handler) override;

private:
    QCheckBox& box_;
    std::function<void()> handler_;
};
