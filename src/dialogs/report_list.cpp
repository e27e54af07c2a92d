// SPDX-License-Identifier: MIT
#include "dialogs/report_list.h"

#include <QAccessible>
#include <QStringList>

#include "dialogs/report_list_accessible.h"

namespace {

// Qt calls this with a class name and the object, and null leaves the object to other factories or
// to the one for its base class. The widget test comes before the cast because the key is only a
// string.
QAccessibleInterface* ReportListFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("ReportList") || !object->isWidgetType())
        return nullptr;
    return new ReportListAccessible(static_cast<ReportList*>(object));
}

}  // namespace

ReportList::ReportList(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent)
{
    Install();
}

void ReportList::Install()
{
    // A function-local static runs its initializer once, so only the first list constructed
    // installs the factory.
    static const bool installed = [] {
        QAccessible::installFactory(ReportListFactory);
        return true;
    }();
    (void)installed;
}

QString ReportList::RowText(int row) const
{
    QStringList texts;
    // A cell never set is null and, like a blank one, adds no separator: " North", "" and "12"
    // give "North, 12".
    for (int c = 0; c < columnCount(); ++c)
        if (const QTableWidgetItem* cell = item(row, c); cell && !cell->text().trimmed().isEmpty())
            texts << cell->text().trimmed();
    return texts.join(QStringLiteral(", "));
}

void ReportList::TellRow(QAccessible::Event event, int row)
{
    if (!QAccessible::isActive() || row < 0)
        return;
    QAccessibleEvent told(this, event);
    // The child number is the row itself, the same index that ReportListAccessible::child takes.
    told.setChild(row);
    QAccessible::updateAccessibility(&told);
}

// QTableView's own overrides tell of a cell: passed over for the row.
void ReportList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A move made while another control has the focus is not told here; focusInEvent tells the row
    // once the focus arrives.
    if (hasFocus() && current.isValid())
        TellRow(QAccessible::Focus, current.row());
    QAbstractItemView::currentChanged(current, previous);
}

void ReportList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (!selected.isEmpty())
        TellRow(QAccessible::SelectionAdd, selected.indexes().first().row());
    if (!deselected.isEmpty())
        TellRow(QAccessible::SelectionRemove, deselected.indexes().first().row());
    QAbstractItemView::selectionChanged(selected, deselected);
}

void ReportList::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    // Coming to the list, the row where the keys go on.
    TellRow(QAccessible::Focus, currentIndex().row());
}
