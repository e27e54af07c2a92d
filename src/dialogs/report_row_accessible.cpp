// SPDX-License-Identifier: MIT
#include "dialogs/report_row_accessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "dialogs/report_list.h"

ReportRowAccessible::ReportRowAccessible(ReportList* list, int row) : list_(list), row_(row) {}

bool ReportRowAccessible::isValid() const
{
    // list_ turns null when the list is destroyed, and row_ may lie past the end after rows are
    // removed. Callers here test this before using the list.
    return list_ && row_ < list_->rowCount();
}

QWindow* ReportRowAccessible::window() const
{
    return list_ ? list_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ReportRowAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(list_.data());
}

QString ReportRowAccessible::text(QAccessible::Text t) const
{
    return isValid() && t == QAccessible::Name ? list_->RowText(row_) : QString();
}

QRect ReportRowAccessible::rect() const
{
    if (!isValid())
        return {};
    // Column 0 gives only the top and height; the width is the viewport's. A row at y 40, 20 high,
    // in a viewport 300 wide becomes (0, 40, 300, 20) before its corner is mapped to the screen.
    const QRect first = list_->visualRect(list_->model()->index(row_, 0));
    const QRect row(0, first.y(), list_->viewport()->width(), first.height());
    return QRect(list_->viewport()->mapToGlobal(row.topLeft()), row.size());
}

QAccessible::State ReportRowAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    state.selectable = true;
    state.focusable = true;
    state.selected = list_->selectionModel()->isRowSelected(row_, QModelIndex());
    // The same test as ReportListAccessible::focusChild, so both name the same row.
    state.focused = list_->hasFocus() && list_->currentIndex().row() == row_;
    state.active = state.focused;
    state.invisible = !list_->isVisible();
    // A row scrolled out of the viewport is offscreen, while invisible follows the whole list.
    state.offscreen =
        !list_->viewport()->rect().intersects(list_->visualRect(list_->model()->index(row_, 0)));
    return state;
}
