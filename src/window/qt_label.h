// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "window/controller/controls.h"

class QLabel;

// A QLabel as the controller sees it. A label that fits its text grows and
// shrinks to the right with every text, keeping at least its laid-out height.
class QtLabel final : public Label {
public:
    enum class Sizing { Fixed, FitText };

    explicit QtLabel(QLabel& label, Sizing sizing = Sizing::Fixed);

    void SetText(const std::string& utf8) override;

    // Resizes a FitText label to its current text; the first call after layout too.
    void Fit();

private:
    QLabel& label_;
    Sizing sizing_;
    int minHeight_ = 0;
};
