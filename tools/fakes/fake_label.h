// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controller/controls.h"

// A label that holds its text; writing it runs nothing.
class FakeLabel : public Label {
public:
    explicit FakeLabel(std::string name, std::string text = {});

    void SetText(const std::string& utf8) override;
    const std::string& Text() const { return text_; }

    // Every write is noted there as "NAME «TEXT»", also a write of the same text.
    void SetJournal(std::vector<std::string>* journal) { journal_ = journal; }

private:
    std::string name_;
    std::string text_;
    std::vector<std::string>* journal_ = nullptr;
};
