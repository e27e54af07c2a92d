// SPDX-License-Identifier: MIT
#include "dialogs/report_list_accessible.h"

#include "dialogs/report_list.h"
#include "dialogs/report_row_accessible.h"

ReportListAccessible::ReportListAccessible(ReportList* list)
    : QAccessibleWidget(list, QAccessible::List)
{}

ReportListAccessible::~ReportListAccessible()
{
    // Registering gave the row interfaces to Qt's accessibility cache, so they are released there
    // by id, not with delete.
    for (QAccessible::Id id : rows_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

ReportList* ReportListAccessible::List() const
{
    return static_cast<ReportList*>(widget());
}

int ReportListAccessible::childCount() const
{
    return List()->rowCount();
}

QAccessibleInterface* ReportListAccessible::child(int index) const
{
    // Also catches the -1 that childAt and focusChild pass on when no row lies at the point or
    // none is current.
    if (index < 0 || index >= childCount())
        return nullptr;
    // The vector only grows: if 10 rows become 4, the ids for 4 to 9 stay, their interfaces report
    // themselves invalid, and they serve again if those rows return.
    if (rows_.size() < static_cast<std::size_t>(childCount()))
        rows_.resize(static_cast<std::size_t>(childCount()), 0);
    QAccessible::Id& id = rows_[static_cast<std::size_t>(index)];
    // Registered once and then looked up by id, so a row keeps one identity between calls.
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new ReportRowAccessible(List(), index));
    return QAccessible::accessibleInterface(id);
}

int ReportListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == id)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* ReportListAccessible::childAt(int x, int y) const
{
    // rowAt counts from the top of the viewport, below any header. Only y matters, since a row
    // spans the full width.
    const QPoint inViewport = List()->viewport()->mapFromGlobal(QPoint(x, y));
    return child(List()->rowAt(inViewport.y()));
}

QAccessibleInterface* ReportListAccessible::focusChild() const
{
    return List()->hasFocus() ? child(List()->currentIndex().row()) : nullptr;
}
