// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include "look/design_scale.h"
#include "look/scheme_colours.h"
#include "look/window_fonts.h"

class QTableView;
class QWidget;

// What the selection dialogs share in look and placement.

// The window font, scaled for the dialog's screen.
QFont DialogFont(const QWidget* dialog);

// Ordinary resizable top-level dialog frame: title bar, window menu, minimize,
// maximize and close boxes, no context help.
void UseSelectionWindowFrame(QWidget* window);

// Moves the window so that its frame is centred on the available area of the
// screen that its owner (the parent's window) is on, or of its own screen
// without an owner. The frame counts, also before the window manager has
// drawn it.
void CenterOnDesktop(QWidget* window);

// The report-view settings of every selection list: headers, grid, whole-row
// single selection, no editing, no sorting, the bold form of the window font,
// and rows of ReportRowHeight, fixed (so long lists need no per-row layout).
// The selection keeps its colour while the list has no focus.
// One line of the view's font and the grid line under it.
int ReportRowHeight(const QTableView& view);

void UseReportView(QTableView* view, const QFont& windowFont);
