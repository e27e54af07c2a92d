// SPDX-License-Identifier: MIT
#pragma once

// The list dialogs as the tests run them: each through its operation with
// sentinel outputs, so that a write on a path that must write nothing shows, and
// the gestures that accept a row. The dialogs are the window's selections that
// show a list: a new one that a runner here or a test's table of expectations
// does not know fails the tests, by name.

#include <QByteArray>
#include <QMetaType>
#include <QPoint>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "controller/selection_operations.h"

class QTableWidget;
class QWidget;

namespace listdialogs {

using Dialog = Selection;
enum class Gesture { Enter, ShiftEnter, CtrlEnter, AltEnter, KeypadEnter, DoubleClick };

inline const char* const SentinelCaption = "unchanged";
inline constexpr double SentinelNumber = -7.25;
inline constexpr std::uint8_t SentinelRow = 99;

struct Outcome {
    bool accepted = false;
    std::string caption = SentinelCaption;
    double number = SentinelNumber;
    bool isTractor = true;           // vehicle dialog only
    std::uint8_t row = SentinelRow;  // vehicle dialog only
};

// Every selection that shows a list dialog, in the order of the buttons.
std::vector<Dialog> ListDialogs();

// The list dialogs a test's table of expectations lacks, by name, or "" when
// it has them all; `Entry` has a member `dialog`.
template <class Entry, std::size_t N> std::string MissingDialogs(const Entry (&table)[N])
{
    std::string missing;
    for (Dialog dialog : ListDialogs()) {
        bool found = false;
        for (const Entry& entry : table)
            found = found || entry.dialog == dialog;
        if (!found)
            missing += std::string(missing.empty() ? "" : ", ") + SelectionName(dialog);
    }
    return missing;
}

// Runs the operation of `dialog` with the outputs in `o`; std::logic_error for
// a dialog no runner knows.
void RunInto(Dialog dialog, Outcome& o);
Outcome Run(Dialog dialog);
bool Untouched(const Outcome& o);

// No list dialog may outlive its operation.
bool NoListDialogLeft();

QTableWidget* ListOf(QWidget* dialog);
QPoint RowPoint(QTableWidget* list, int row);
int SelectedRowOf(QTableWidget* list);
void Perform(Gesture gesture, QTableWidget* list);
// std::logic_error for a dialog whose default row is not written here.
int DefaultRowOf(Dialog dialog);

// One data row for each list dialog, named after it and `what`, with its Dialog.
void AddPerDialogRows(const char* what);

}  // namespace listdialogs

Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(listdialogs::Gesture)
