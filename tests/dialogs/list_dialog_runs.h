// SPDX-License-Identifier: MIT
#pragma once

// The five list dialogs as the tests run them: each through its operation with
// sentinel outputs, so that a write on a path that must write nothing shows, and
// the gestures that accept a row.

#include <QByteArray>
#include <QMetaType>
#include <QPoint>

#include <cstdint>
#include <string>

class QTableWidget;
class QWidget;

namespace listdialogs {

enum class Dialog { Vehicle, Experience, Power, Period, Term };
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

// Runs the operation of `dialog` with the outputs in `o`.
void RunInto(Dialog dialog, Outcome& o);
Outcome Run(Dialog dialog);
bool Untouched(const Outcome& o);

// No list dialog may outlive its operation.
bool NoListDialogLeft();

QTableWidget* ListOf(QWidget* dialog);
QPoint RowPoint(QTableWidget* list, int row);
int SelectedRowOf(QTableWidget* list);
void Perform(Gesture gesture, QTableWidget* list);
int DefaultRowOf(Dialog dialog);

// One data row for each dialog, named after it and `what`, with its Dialog.
void AddPerDialogRows(const char* what);

}  // namespace listdialogs

Q_DECLARE_METATYPE(listdialogs::Dialog)
Q_DECLARE_METATYPE(listdialogs::Gesture)
