// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tables/territory_file.h"
#include "tables/territory_records.h"

class BevelPanel;
class QLineEdit;
class QPushButton;
class QTableView;
class TerritoryModel;

// The territory dialog: the records of the territory file, narrowed while the
// user types into Filter, with both coefficients. Each instance reads the file
// when it is made and releases the records when it goes.
class TfrmSelCity : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelCity(const std::filesystem::path& file = TerritoryFilePath(),
                         QWidget* parent = nullptr);
    ~TfrmSelCity() override;

    // Rebuilds the rows under the current text of Filter.
    void FillRows();

    // The selected row, -1 when none is; and the record behind it.
    int SelectedRow() const;
    TerritoryRecord SelectedRecord() const;
    // The record of the row selected when the dialog was accepted; none before.
    const std::optional<TerritoryRecord>& AcceptedRecord() const { return accepted_; }

    // Ends the dialog; a filter still being worked out stops here, so that
    // nothing changes the rows between this and the end of exec().
    void done(int result) override;

private:
    // Before the controls below exist, a change of palette has none to colour.
    bool controlsMade_ = false;

public:
    QTableView* const SelList;
    BevelPanel* const Panel1;
    QLineEdit* const Filter;
    QPushButton* const SelButton;
    QPushButton* const Button1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate(const std::filesystem::path& file);
    void FormShow();
    void FormActivate();
    void FilterChange();
    bool FilterKeyDown(const QKeyEvent* event);   // true when the key is used up
    bool SelListKeyDown(const QKeyEvent* event);  // true when the key is used up
    void SelListDblClick();
    void SelButtonClick();
    void SelectRow(int row);
    void SelectFirstRow();
    // Applies the filter text still waiting behind a burst of keys, if any.
    void CatchUp();
    // The title, saying how much of the file and of the matches is shown.
    void ShowExtent();

    // The file's records where they lie; the rows refer to them by index.
    TerritoryRecords Territories;
    // Declared after the records, so it goes before them.
    std::unique_ptr<TerritoryModel> model_;
    std::optional<TerritoryRecord> accepted_;
    bool activated_ = false;
    bool preparing_ = false;
};

// Shows the dialog over `file`; on acceptance writes the chosen record's name
// (UTF-8) and its two stored coefficients and returns true, otherwise writes
// nothing. The dialog lives on this call's stack, so it goes on every path out.
bool SelectTerritory(std::string& name, double& k1, double& k2,
                     const std::filesystem::path& file = TerritoryFilePath(),
                     QWidget* parent = nullptr);
