// SPDX-License-Identifier: MIT
#include "dialogs/quiet_table_view.h"

#include "dialogs/uniform_row_header.h"

QuietTableView::QuietTableView(QWidget* parent) : QTableView(parent)
{
    setVerticalHeader(new UniformRowHeader(this));
}

void QuietTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QTableView adds only the focus event to what every item view does.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}
