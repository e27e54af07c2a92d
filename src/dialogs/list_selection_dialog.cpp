// SPDX-License-Identifier: MIT
#include "dialogs/list_selection_dialog.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/dialog_look.h"
#include "dialogs/report_list.h"
#include "tables/table_choice.h"

ListDialogDesign CoefficientDialogDesign(const CoefficientDialog& dialog)
{
    ListDialogDesign design;
    design.ObjectName = QString::fromUtf8(dialog.ObjectName);
    design.Title = QString::fromUtf8(dialog.Title);
    design.ListArea = dialog.ListArea;
    design.Columns = {{QString::fromUtf8(dialog.CaptionHeader), 300},
                      {QStringLiteral("Коэфф."), 100}};
    for (const CoefficientRow& row : dialog.Table.Rows) {
        design.Rows.push_back(
            {QString::fromUtf8(row.Caption), QString::fromUtf8(row.CoefficientText)});
        design.Acceptable.push_back(true);
    }
    design.DefaultRow = dialog.Table.DefaultRow;
    design.FocusDefaultRow = dialog.FocusDefaultRow;
    return design;
}

bool SelectCoefficientRow(ListSelectionDialog& dialog, const CoefficientDialog& design,
                          std::string& caption, double& coefficient)
{
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeCoefficientRow(design.Table, dialog.SelectedRow(), caption, coefficient);
    return true;
}

bool IsEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

ListSelectionDialog::ListSelectionDialog(const ListDialogDesign& design, QWidget* parent)
    : QDialog(parent), SelList(new ReportList(static_cast<int>(design.Rows.size()),
                                              static_cast<int>(design.Columns.size()), this)),
      acceptable_(design.Acceptable), defaultRow_(design.DefaultRow),
      focusDefaultRow_(design.FocusDefaultRow)
{
    for (const ListColumn& column : design.Columns)
        widths_.push_back(Scaled(this, column.Width));
    setObjectName(design.ObjectName);
    setWindowTitle(design.Title);
    UseSelectionWindowFrame(this);
    setFont(DialogFont(this));

    SelList->setObjectName(QStringLiteral("SelList"));
    // Heard as what it offers to choose.
    SelList->setAccessibleName(design.Title);
    UseReportView(SelList, font());
    for (int c = 0; c < SelList->columnCount(); ++c) {
        const Qt::Alignment align = (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        auto* header = new QTableWidgetItem(design.Columns[static_cast<std::size_t>(c)].Header);
        header->setTextAlignment(align);
        SelList->setHorizontalHeaderItem(c, header);
        SelList->setColumnWidth(c, widths_[static_cast<std::size_t>(c)]);
        for (int r = 0; r < SelList->rowCount(); ++r) {
            const auto& texts = design.Rows[static_cast<std::size_t>(r)];
            auto* item = new QTableWidgetItem(static_cast<std::size_t>(c) < texts.size()
                                                  ? texts[static_cast<std::size_t>(c)]
                                                  : QString());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(align);
            SelList->setItem(r, c, item);
        }
    }
    SelList->installEventFilter(this);
    SelList->viewport()->installEventFilter(this);
    connect(SelList->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 0)
            FitCaptions();
    });
    FitCaptions();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SelList);
    const QSize designed = Scaled(this, design.ListArea);
    designedWidth_ = designed.width();
    resize(designed);
}

int ListSelectionDialog::SelectedRow() const
{
    const QModelIndexList rows = SelList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool ListSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SelList && event->type() == QEvent::KeyPress)
        return SelListKeyDown(static_cast<QKeyEvent*>(event));
    if (watched == SelList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        SelListDblClick();
        return true;
    }
    if (watched == SelList && event->type() == QEvent::FontChange) {
        // A style sheet or the desktop may give the list another font.
        SelList->verticalHeader()->setDefaultSectionSize(ReportRowHeight(*SelList));
        FitFirstColumn();
    }
    if (watched == SelList->viewport() && event->type() == QEvent::Resize)
        FitFirstColumn();
    return QDialog::eventFilter(watched, event);
}

void ListSelectionDialog::FitFirstColumn()
{
    if (widths_.size() > 1) {
        int others = 0;
        for (std::size_t c = 1; c < widths_.size(); ++c)
            others += widths_[c];
        // The designed width at the designed size, and what the user adds to
        // the dialog's width beyond it; the captions give up what the vertical
        // scroll bar (or a broader frame) takes, so that no horizontal scroll
        // bar shows. Never narrower than the header's caption: below that the
        // list scrolls.
        const int floor = SelList->horizontalHeader()->sectionSizeHint(0);
        const int left = SelList->viewport()->width() - others;
        const int wanted = widths_.front() + std::max(0, width() - designedWidth_);
        SelList->setColumnWidth(0, std::max(floor, std::min(wanted, left)));
    }
    FitCaptions();  // also after a change of font
}

int ListSelectionDialog::CaptionTextRoom() const
{
    // The room the view gives the text: the cell less its grid line and the
    // item's text margins.
    const int grid = SelList->showGrid() ? 1 : 0;
    const int margin =
        SelList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, SelList) + 1;
    return SelList->columnWidth(0) - grid - 2 * margin;
}

void ListSelectionDialog::FitCaptions()
{
    // A caption wider than its column gets a narrower stretch of the list's
    // font, then a smaller size, as the window's captions do; one that fits at
    // no size shows whole in the row's tool tip.
    const int room = CaptionTextRoom();
    for (int r = 0; r < SelList->rowCount(); ++r) {
        QTableWidgetItem* caption = SelList->item(r, 0);
        if (!caption)
            continue;
        const QFont font = NarrowedToFit(SelList->font(), caption->text(), room);
        if (caption->font() != font)
            caption->setFont(font);
        const bool cut = QFontMetrics(font).horizontalAdvance(caption->text()) > room;
        const QString tip = cut ? caption->text() : QString();
        for (int c = 0; c < SelList->columnCount(); ++c)
            if (QTableWidgetItem* item = SelList->item(r, c))
                item->setToolTip(tip);
    }
}

void ListSelectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore from minimized is a spontaneous show; only the opening counts.
    if (!event->spontaneous()) {
        CenterOnDesktop(this);
        FitFirstColumn();  // the style and fonts are in force now
        FormShow();
    }
}

void ListSelectionDialog::keyPressEvent(QKeyEvent* event)
{
    // A QDialog rejects on Escape; these dialogs end only by a choice or the close box.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ListSelectionDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (IsPaletteChange(*event))
        UseReportColours(*SelList);
}

void ListSelectionDialog::FormShow()
{
    SelList->setFocus(Qt::OtherFocusReason);
    const QModelIndex row = SelList->model()->index(defaultRow_, 0);
    SelList->selectionModel()->select(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (focusDefaultRow_)
        SelList->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    SelList->scrollTo(row);
}

void ListSelectionDialog::SelListDblClick()
{
    const int row = SelectedRow();
    if (row < 0 || !acceptable_[static_cast<std::size_t>(row)])
        return;
    accept();
}

bool ListSelectionDialog::SelListKeyDown(const QKeyEvent* event)
{
    if (!IsEnterKey(event))
        return false;  // the list's own navigation
    SelListDblClick();
    return true;
}
