// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QTableWidget>

// The table of a list dialog, as assistive technology should hear a report
// list: a list of rows, each heard whole (its caption and numbers), the row
// with the focus told as focused, not one of its cells. QTableView tells of
// cells, so a screen reader would say only the caption of the row.
class ReportList final : public QTableWidget {
    Q_OBJECT
public:
    ReportList(int rows, int columns, QWidget* parent = nullptr);

    // Makes every ReportList answer assistive technology as a list of rows.
    static void Install();

    // What a screen reader says for `row`: its texts, trimmed, joined by ", ".
    QString RowText(int row) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void TellRow(QAccessible::Event event, int row);
};
