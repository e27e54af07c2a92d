// SPDX-License-Identifier: MIT
#pragma once

#include <QHeaderView>

// The row header of a list whose rows are never hidden nor moved. When a model
// reset leaves fewer rows, QHeaderView goes over every row that stays to carry
// its hidden state over; with no row hidden there is nothing to carry, and the
// rows removed are all it has to drop. On a filtered list of many thousand
// rows that walk was the larger part of a keystroke beside the search.
class UniformRowHeader final : public QHeaderView {
    Q_OBJECT
public:
    explicit UniformRowHeader(QWidget* parent = nullptr);

    void reset() override;
};
