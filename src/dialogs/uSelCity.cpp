// SPDX-License-Identifier: MIT
#include "dialogs/uSelCity.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>
#include <cstdint>

#include "dialogs/bevel_panel.h"
#include "dialogs/dialog_look.h"
#include "dialogs/list_selection_dialog.h"
#include "dialogs/quiet_table_view.h"
#include "dialogs/territory_model.h"
#include "dialogs/territory_title.h"
#include "tables/cp1251.h"

namespace {

// What the dialog builds over each record it reads, beside its 88 bytes:
// three row indices of 4 bytes a record for the filter's texts, and the list
// view's header, 8 bytes a row, twice while a reset replaces it. The records
// fold their names for the filter only where the room left holds them.
constexpr std::size_t KeptRowsPerRecord = 3;
constexpr std::size_t BytesPerRecord = 4 * KeptRowsPerRecord + 2 * 8;
// The widgets, fonts and painting beside the rows.
constexpr std::size_t FixedBytes = std::size_t(32) << 20;

ReadingLimits DialogLimits()
{
    // The view counts its rows as int.
    return {BytesPerRecord, FixedBytes, static_cast<std::size_t>(INT_MAX)};
}

}  // namespace

namespace {

// The dialog's frame, font and face, set before its controls exist: they take
// them as they are made, where set afterwards each would be resolved again for
// every control and its parts.
QWidget* Dressed(QDialog* dialog)
{
    UseSelectionWindowFrame(dialog);
    dialog->setFont(DialogFont(dialog));
    UseWindowFace(*dialog);
    return dialog;
}

}  // namespace

TfrmSelCity::TfrmSelCity(const std::filesystem::path& file, QWidget* parent)
    : QDialog(parent), SelList(new QuietTableView(Dressed(this))), Panel1(new BevelPanel(this)),
      Filter(new QLineEdit(Panel1)), SelButton(new QPushButton(QStringLiteral("Выбрать"), Panel1)),
      Button1(new QPushButton(QStringLiteral("Отмена"), Panel1))
{
    controlsMade_ = true;
    setObjectName(QStringLiteral("frmSelCity"));
    setWindowTitle(QStringLiteral("Выберите территорию использования ТС"));

    SelList->setObjectName(QStringLiteral("SelList"));
    UseReportView(SelList, font());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(Scaled(this, 35));
    Filter->setObjectName(QStringLiteral("Filter"));
    Filter->setAccessibleName(QStringLiteral("Фильтр по названию"));
    Filter->setGeometry(Scaled(this, 6), Scaled(this, 7), Scaled(this, 121), Scaled(this, 21));
    SelButton->setObjectName(QStringLiteral("SelButton"));
    SelButton->setGeometry(Scaled(this, 133), Scaled(this, 5), Scaled(this, 75), Scaled(this, 25));
    SelButton->setDefault(true);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(Scaled(this, 216), Scaled(this, 5), Scaled(this, 75), Scaled(this, 25));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SelList);
    layout->addWidget(Panel1);
    resize(Scaled(this, QSize(517, 229)));

    setTabOrder(SelList, SelButton);
    setTabOrder(SelButton, Button1);
    setTabOrder(Button1, Filter);

    SelList->installEventFilter(this);
    SelList->viewport()->installEventFilter(this);
    Filter->installEventFilter(this);
    connect(Filter, &QLineEdit::textChanged, this, &TfrmSelCity::FilterChange);
    connect(SelButton, &QPushButton::clicked, this, &TfrmSelCity::SelButtonClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmSelCity::reject);

    FormCreate(file);
}

TfrmSelCity::~TfrmSelCity() = default;

void TfrmSelCity::FormCreate(const std::filesystem::path& file)
{
    Territories = ReadTerritoryFile(file, DialogLimits());
    model_ = std::make_unique<TerritoryModel>(Territories, QLocale().decimalPoint().toStdString(),
                                              Territories.size() * KeptRowsPerRecord);
    SelList->setModel(model_.get());
    connect(model_.get(), &QAbstractItemModel::modelReset, this, &TfrmSelCity::ShowExtent);
    ShowExtent();
    // A long filter scan ends after FilterChange has returned: its rows come
    // with a reset, after which row 0 is selected as after every change.
    connect(model_.get(), &QAbstractItemModel::modelReset, this, &TfrmSelCity::SelectFirstRow);
    const int widths[] = {300, 100, 100};
    for (int c = 0; c < 3; ++c)
        SelList->setColumnWidth(c, Scaled(this, widths[c]));
    FillRows();
    SelectFirstRow();
}

void TfrmSelCity::ShowExtent()
{
    TerritoryListExtent extent;
    extent.shown = static_cast<std::uint64_t>(model_->rowCount());
    extent.matches = model_->MatchCount();
    extent.filtered = !model_->ShownText().empty();
    extent.read = Territories.size();
    extent.inFile = Territories.FileRecords();
    setWindowTitle(TerritoryDialogTitle(extent));
}

void TfrmSelCity::FillRows()
{
    model_->ApplyFilter(Filter->text());
}

int TfrmSelCity::SelectedRow() const
{
    const QModelIndexList rows = SelList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

TerritoryRecord TfrmSelCity::SelectedRecord() const
{
    return model_->RecordAt(SelectedRow());
}

bool TfrmSelCity::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (watched == Filter)
            return FilterKeyDown(key);
        if (watched == SelList)
            return SelListKeyDown(key);
    }
    if (watched == SelList->viewport() && event->type() == QEvent::Paint && !preparing_) {
        // Once the list is on screen, the filter's data is built while the
        // user reads it, ready for the first letter.
        preparing_ = true;
        model_->PrepareFilter();
    }
    if (watched == SelList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        SelListDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSelCity::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        CenterOnDesktop(this);
        FormShow();
    }
}

void TfrmSelCity::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (controlsMade_ && IsPaletteChange(*event)) {
        UseWindowFace(*this);
        UseReportColours(*SelList);
    }
    // Only the activation that follows the opening moves the focus; coming back
    // from another window keeps wherever the user left it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TfrmSelCity::keyPressEvent(QKeyEvent* event)
{
    // Escape does nothing; Enter that no control took presses SelButton, also
    // with modifiers, which QDialog's own default-button handling would skip.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    if (IsEnterKey(event)) {
        event->accept();
        SelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSelCity::FormShow()
{
    SelList->setFocus(Qt::OtherFocusReason);
    SelectFirstRow();
}

void TfrmSelCity::FormActivate()
{
    Filter->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmSelCity::FilterChange()
{
    model_->TypeFilter(Filter->text());
    SelectFirstRow();
}

bool TfrmSelCity::FilterKeyDown(const QKeyEvent* event)
{
    // A key that acts on the rows finds them as the text stands, as after
    // keys taken one by one: a text still waiting behind a burst is applied.
    if (IsEnterKey(event) || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        CatchUp();
    if (IsEnterKey(event)) {
        // Used up here, so Enter presses SelButton once and not again as the default button.
        SelButton->click();
        return true;
    }
    const int row = SelectedRow();
    if (event->key() == Qt::Key_Up && row > 0)
        SelectRow(row - 1);
    else if (event->key() == Qt::Key_Down && row < model_->rowCount() - 1)
        SelectRow(row + 1);
    return false;  // the edit still sees every other key, arrows included
}

bool TfrmSelCity::SelListKeyDown(const QKeyEvent* event)
{
    if (!IsEnterKey(event))
        return false;
    CatchUp();
    SelButton->click();
    return true;
}

void TfrmSelCity::CatchUp()
{
    // Its rows come with a reset, which selects the first of them, as any text does.
    model_->ApplyWaitingFilter();
}

void TfrmSelCity::SelListDblClick()
{
    SelButton->click();
}

void TfrmSelCity::SelButtonClick()
{
    // The record is taken here, while its row is the one on screen.
    if (SelectedRow() < 0)
        return;
    accepted_ = SelectedRecord();
    accept();
}

void TfrmSelCity::done(int result)
{
    model_->StopFilter();
    QDialog::done(result);
}

void TfrmSelCity::SelectRow(int row)
{
    const QModelIndex index = model_->index(row, 0);
    SelList->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    SelList->scrollTo(index);
}

void TfrmSelCity::SelectFirstRow()
{
    if (model_->rowCount() > 0)
        SelectRow(0);
}

bool SelectTerritory(std::string& name, double& k1, double& k2, const std::filesystem::path& file,
                     QWidget* parent)
{
    TfrmSelCity dialog(file, parent);
    if (dialog.exec() != QDialog::Accepted || !dialog.AcceptedRecord())
        return false;
    const TerritoryRecord& record = *dialog.AcceptedRecord();
    std::string chosen = Cp1251ToUtf8(record.Name);
    name = std::move(chosen);
    k1 = record.TerritoryK1;
    k2 = record.TerritoryK2;
    return true;
}
