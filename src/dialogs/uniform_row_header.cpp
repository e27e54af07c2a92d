// SPDX-License-Identifier: MIT
#include "dialogs/uniform_row_header.h"

UniformRowHeader::UniformRowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    // As QTableView makes its own row header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void UniformRowHeader::reset()
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const bool plain = hiddenSectionCount() == 0 && !sectionsMoved() && !stretchLastSection();
    if (!plain || rows <= 0 || rows >= count()) {
        QHeaderView::reset();
        return;
    }
    // What QHeaderView::reset does for fewer rows, less the walk that finds
    // no hidden row: the rows from `rows` on are dropped, their sizes taken
    // off the header's length, and sectionCountChanged is told.
    QAbstractItemView::reset();
    initializeSections(rows - 1, rows - 1);
}
