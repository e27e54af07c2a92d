// SPDX-License-Identifier: MIT
#include "list_dialog_runs.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <stdexcept>
#include <string>

#include "dialogs/list_selection_dialog.h"
#include "dialogs/uSelBase.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"
#include "support/uitest.h"

namespace listdialogs {

// Drives the list dialogs for the tests. Selections are filtered down to those that show a list,
// and each one is run through its own Select function with an Outcome that starts out holding
// sentinels. While a dialog is open, other helpers find its table, read the selected row and
// perform an accepting gesture.
std::vector<Dialog> ListDialogs()
{
    std::vector<Dialog> dialogs;
    for (Dialog dialog : AllSelections)
        if (IsListSelection(dialog))
            dialogs.push_back(dialog);
    return dialogs;
}

namespace {

// Being noreturn, it lets DefaultRowOf end in this call without returning a value.
[[noreturn]] void Unknown(Dialog dialog, const char* what)
{
    throw std::logic_error(std::string("the tests have no ") + what + " for "
                           + SelectionName(dialog));
}

}  // namespace

// Only the vehicle type runner passes isTractor and row, so for the other dialogs these two keep
// their sentinels.
void RunInto(Dialog dialog, Outcome& o)
{
    switch (dialog) {
    case Dialog::VehicleType:
        o.accepted = SelectVehicleType(o.caption, o.isTractor, o.number, o.row);
        return;
    case Dialog::Experience: o.accepted = SelectExperience(o.caption, o.number); return;
    case Dialog::Power: o.accepted = SelectPower(o.caption, o.number); return;
    case Dialog::Period: o.accepted = SelectPeriod(o.caption, o.number); return;
    case Dialog::Term: o.accepted = SelectTerm(o.caption, o.number); return;
    case Dialog::Territory: break;  // not a list dialog
    }
    // Reached by Territory and by any enumerator without a case above, so it throws instead of
    // leaving an outcome that looks like a cancelled dialog.
    Unknown(dialog, "list dialog runner");
}

Outcome Run(Dialog dialog)
{
    Outcome o;
    RunInto(dialog, o);
    return o;
}

bool Untouched(const Outcome& o)
{
    // Exact comparison of the double works here: -7.25 has an exact binary form and is only ever
    // copied.
    return !o.accepted && o.caption == SentinelCaption && o.number == SentinelNumber && o.isTractor
        && o.row == SentinelRow;
}

// No list dialog may outlive its operation.
bool NoListDialogLeft()
{
    // allWidgets() also lists hidden widgets, so a dialog that was closed but not destroyed is
    // found too.
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<ListSelectionDialog*>(w))
            return false;
    return true;
}

QTableWidget* ListOf(QWidget* dialog)
{
    return dialog->findChild<QTableWidget*>(QStringLiteral("SelList"));
}

QPoint RowPoint(QTableWidget* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    // Scroll first: visualRect() gives viewport coordinates, which change with scrolling, and a
    // row out of view has no point to click.
    list->scrollTo(index);
    return list->visualRect(index).center();
}

int SelectedRowOf(QTableWidget* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    // Gives -1 both for no selection and for several selected rows.
    return rows.size() == 1 ? rows.first().row() : -1;
}

void Perform(Gesture gesture, QTableWidget* list)
{
    // Keys go to whichever widget has the focus, not straight to the list, so they take the path
    // of real typing.
    QWidget* focus = QApplication::focusWidget();
    switch (gesture) {
    case Gesture::Enter: QTest::keyClick(focus, Qt::Key_Return); break;
    case Gesture::ShiftEnter: QTest::keyClick(focus, Qt::Key_Return, Qt::ShiftModifier); break;
    case Gesture::CtrlEnter: QTest::keyClick(focus, Qt::Key_Return, Qt::ControlModifier); break;
    case Gesture::AltEnter: QTest::keyClick(focus, Qt::Key_Return, Qt::AltModifier); break;
    case Gesture::KeypadEnter: QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier); break;
    case Gesture::DoubleClick:
        // Mouse events of an item view arrive at its viewport, which is also what RowPoint
        // measures in. Exactly one row must be selected.
        uitest::DoubleClick(list->viewport(), RowPoint(list, SelectedRowOf(list)));
        break;
    }
}

int DefaultRowOf(Dialog dialog)
{
    // Expected rows are written out as literals, so a changed default shows up as a test failure.
    switch (dialog) {
    case Dialog::VehicleType: return 2;
    case Dialog::Experience: return 3;
    case Dialog::Power: return 2;
    case Dialog::Period: return 7;
    case Dialog::Term: return 11;
    case Dialog::Territory: break;
    }
    Unknown(dialog, "default row");
}

void AddPerDialogRows(const char* what)
{
    // The calling data function must already have declared a single Dialog column.
    for (Dialog dialog : ListDialogs())
        QTest::addRow("%s, %s", SelectionName(dialog), what) << dialog;
}

}  // namespace listdialogs
