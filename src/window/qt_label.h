// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "controller/controls.h"

class QLabel;
class QWidget;

// A QLabel as the controller sees it. A label that fits its text grows and
// shrinks to the right with every text, keeping at least its laid-out height.
class QtLabel final : public Label {
public:
    enum class Sizing { Fixed, FitText };

    explicit QtLabel(QLabel& label, Sizing sizing = Sizing::Fixed);

    void SetText(const std::string& utf8) override;

    // Resizes a FitText label to its current text; the first call after layout too.
    void Fit();

    // From now on the text is also the accessible description of `widget`, so
    // a button beside the label says what is chosen.
    void DescribeWithText(QWidget& widget);
    // From now on the label's accessible name is its text without the blanks
    // that pad it, followed by `unit` after a blank where one is given; each
    // change of it is sent as a change of name.
    void NameByTrimmedText(const QString& unit = QString());
    // From now on `follower` gets the accessible name after each new text.
    void FollowName(std::function<void(const QString&)> follower);

private:
    void TellAssistiveTechnology();

    QLabel& label_;
    Sizing sizing_;
    int minHeight_ = 0;
    std::vector<QWidget*> described_;
    bool nameByText_ = false;
    QString unit_;
    std::function<void(const QString&)> follower_;
};
