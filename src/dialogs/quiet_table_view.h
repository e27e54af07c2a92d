// SPDX-License-Identifier: MIT
#pragma once

#include <QTableView>

// A table view that tells assistive technology its current cell has the focus
// only while the view has it. QTableView says so at every change of the current
// cell, also when another control moves it, as the territory filter does while
// the user types; a screen reader then leaves the field being typed in. Its
// rows are never hidden nor moved, and its row header relies on that.
class QuietTableView final : public QTableView {
    Q_OBJECT
public:
    explicit QuietTableView(QWidget* parent = nullptr);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};
