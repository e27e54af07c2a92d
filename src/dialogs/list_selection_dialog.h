// SPDX-License-Identifier: MIT
// The one dialog behind the list selections (vehicle type, age and
// experience, power, period, term): a fixed table in a report list, opened on
// its default row, a row accepted by Enter or a double click.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include <string>
#include <vector>

#include "tables/coefficient_tables.h"

class QTableWidget;

// One column of a list dialog: header and width at 96 dpi. The first column is
// left-aligned, every further one right-aligned.
struct ListColumn {
    QString Header;
    int Width;
};

// Everything in which the list dialogs differ.
struct ListDialogDesign {
    QString ObjectName;  // "frmSelbase", ...
    QString Title;
    QSize ListArea;  // the inside of the window at 96 dpi
    std::vector<ListColumn> Columns;
    // Per row the caption, then the sub-items (header rows have none).
    std::vector<std::vector<QString>> Rows;
    std::vector<bool> Acceptable;  // per row: may the gesture accept it
    int DefaultRow = 0;
    bool FocusDefaultRow = true;  // also make the default row the current one
};

// What sets one coefficient dialog apart from the others: its list is the
// table's rows under a caption column of 300 and a "Коэфф." column of 100.
// Texts are UTF-8.
struct CoefficientDialog {
    const char* ObjectName;  // "frmSelExp", ...
    const char* Title;
    QSize ListArea;  // the inside of the window at 96 dpi
    const char* CaptionHeader;
    const CoefficientTable& Table;
    bool FocusDefaultRow;
};

ListDialogDesign CoefficientDialogDesign(const CoefficientDialog& dialog);

// The behaviour the list dialogs share: one list filling the window, the
// default row selected when shown, Enter (any modifiers) and a double click
// accepting the selected row when it is acceptable, Escape doing nothing and the
// close box cancelling. The dialog only tells which row was accepted.
// Each row is one line of the list's font high, so that the designed list shows
// every row. The first column takes what the user adds to the dialog's width,
// and narrows below its width where the vertical scroll bar needs the room, so
// that the further columns (the numbers) are never cut. A caption wider than its
// column gets a narrower font; one that fits at no size carries the caption as
// the row's tool tip.
class ListSelectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListSelectionDialog(const ListDialogDesign& design, QWidget* parent = nullptr);

    // The selected row, -1 when none is.
    int SelectedRow() const;

    QTableWidget* const SelList;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormShow();
    void SelListDblClick();
    bool SelListKeyDown(const QKeyEvent* event);  // true when the key is used up
    void FitFirstColumn();
    int CaptionTextRoom() const;
    void FitCaptions();

    std::vector<int> widths_;  // the designed column widths, scaled
    int designedWidth_ = 0;    // the dialog's, scaled
    std::vector<bool> acceptable_;
    int defaultRow_;
    bool focusDefaultRow_;
};

// The selection operation of every coefficient dialog: shows `dialog`, made
// from `design`, modally; on acceptance writes the coefficient and then the
// caption of the chosen row and returns true, otherwise writes nothing. The
// caller keeps the dialog on its stack, so it goes on every path out, an
// exception too.
bool SelectCoefficientRow(ListSelectionDialog& dialog, const CoefficientDialog& design,
                          std::string& caption, double& coefficient);

// Enter in any of its forms (main and keypad), whatever the modifiers.
bool IsEnterKey(const QKeyEvent* event);
