// SPDX-License-Identifier: MIT
#include "list_dialog_runs.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include "dialogs/list_selection_dialog.h"
#include "dialogs/uSelBase.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"
#include "support/uitest.h"

namespace listdialogs {

// Runs the operation of `dialog` with the outputs in `o`.
void RunInto(Dialog dialog, Outcome& o)
{
    switch (dialog) {
    case Dialog::Vehicle:
        o.accepted = SelectVehicleType(o.caption, o.isTractor, o.number, o.row);
        break;
    case Dialog::Experience: o.accepted = SelectExperience(o.caption, o.number); break;
    case Dialog::Power: o.accepted = SelectPower(o.caption, o.number); break;
    case Dialog::Period: o.accepted = SelectPeriod(o.caption, o.number); break;
    case Dialog::Term: o.accepted = SelectTerm(o.caption, o.number); break;
    }
}

Outcome Run(Dialog dialog)
{
    Outcome o;
    RunInto(dialog, o);
    return o;
}

bool Untouched(const Outcome& o)
{
    return !o.accepted && o.caption == SentinelCaption && o.number == SentinelNumber && o.isTractor
        && o.row == SentinelRow;
}

// No list dialog may outlive its operation.
bool NoListDialogLeft()
{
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
    list->scrollTo(index);
    return list->visualRect(index).center();
}

int SelectedRowOf(QTableWidget* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

void Perform(Gesture gesture, QTableWidget* list)
{
    QWidget* focus = QApplication::focusWidget();
    switch (gesture) {
    case Gesture::Enter: QTest::keyClick(focus, Qt::Key_Return); break;
    case Gesture::ShiftEnter: QTest::keyClick(focus, Qt::Key_Return, Qt::ShiftModifier); break;
    case Gesture::CtrlEnter: QTest::keyClick(focus, Qt::Key_Return, Qt::ControlModifier); break;
    case Gesture::AltEnter: QTest::keyClick(focus, Qt::Key_Return, Qt::AltModifier); break;
    case Gesture::KeypadEnter: QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier); break;
    case Gesture::DoubleClick:
        uitest::DoubleClick(list->viewport(), RowPoint(list, SelectedRowOf(list)));
        break;
    }
}

int DefaultRowOf(Dialog dialog)
{
    switch (dialog) {
    case Dialog::Vehicle: return 2;
    case Dialog::Experience: return 3;
    case Dialog::Power: return 2;
    case Dialog::Period: return 7;
    case Dialog::Term: return 11;
    }
    return -1;
}

void AddPerDialogRows(const char* what)
{
    QTest::newRow(QByteArray("vehicle type, ").append(what)) << Dialog::Vehicle;
    QTest::newRow(QByteArray("age and experience, ").append(what)) << Dialog::Experience;
    QTest::newRow(QByteArray("power, ").append(what)) << Dialog::Power;
    QTest::newRow(QByteArray("period, ").append(what)) << Dialog::Period;
    QTest::newRow(QByteArray("term, ").append(what)) << Dialog::Term;
}

}  // namespace listdialogs
