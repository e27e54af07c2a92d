// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

#include <vector>

class ReportList;

// A ReportList as assistive technology sees it: a list named by the list's
// accessible name, whose children are its rows (ReportRowAccessible), one for
// each row of the table, made when first asked for.
class ReportListAccessible final : public QAccessibleWidget {
public:
    explicit ReportListAccessible(ReportList* list);
    ~ReportListAccessible() override;
    ReportListAccessible(const ReportListAccessible&) = delete;
    ReportListAccessible& operator=(const ReportListAccessible&) = delete;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    ReportList* List() const;

private:
    mutable std::vector<QAccessible::Id> rows_;  // 0 for a row not made yet
};
