// SPDX-License-Identifier: MIT
// What the list dialogs show when they open: their frame, columns and
// rows, and the default row selected, at every opening.

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "list_dialog_runs.h"
#include "support/text.h"
#include "support/uitest.h"

using namespace listdialogs;

namespace {

// What each list dialog shows when it opens.
struct Look {
    Dialog dialog;
    const char* objectName;
    const char* title;
    // The inside of the dialog in pixels at 96 dpi, without the window frame. The appearance test
    // scales it to the screen's own resolution.
    QSize listArea;
    QStringList headers;
    // Column widths at 96 dpi, one for each header. The first is an upper limit, as the caption
    // column may get less; the others are exact.
    QList<int> widths;
    // Headings count too: the 17 of the vehicle list include its rows 0 and 5.
    int rows;
    bool madeCurrent;  // the default row is also the current one
};

// clang-format off
const Look Looks[] = {
    {Dialog::VehicleType, "frmSelbase", "Выберите тип транспортного средства", QSize(681, 292),
     {"Тип транспортного средства", "Ставка, руб", "Тариф, %"}, {500, 85, 70}, 17, true},
    {Dialog::Experience, "frmSelExp", "Выберите возраст и стаж водителя", QSize(414, 87),
     {"Возраст и стаж водителя", "Коэфф."}, {300, 100}, 4, true},
    {Dialog::Power, "frmSelPower", "Выберите мощность автомобиля", QSize(406, 109),
     {"Мощность двигателя", "Коэфф."}, {300, 100}, 6, true},
    {Dialog::Period, "frmSelPeriod", "Выберите период использования ТС", QSize(414, 228),
     {"Период", "Коэфф."}, {300, 100}, 8, true},
    // The term dialog selects its default row without making it current.
    {Dialog::Term, "frmSelSrok", "Выберите срок страхования", QSize(408, 203),
     {"Период", "Коэфф."}, {300, 100}, 12, false},
};
// clang-format on

// The room that the view gives a cell's text: the cell less its grid line and
// the style's text margins.
int TextRoom(const QTableWidget* list, int column)
{
    // Qt's common style leaves the focus frame margin plus one pixel on both sides of an item's
    // text. With a margin of 2, a column of 300 with a grid leaves 300 - 1 - 2 * 3 = 293 for the
    // text.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->columnWidth(column) - (list->showGrid() ? 1 : 0) - 2 * margin;
}

// Every row lies inside the viewport, at least one line of its text high, and
// every text and header caption fits its cell; the last column ends inside the
// list. Tells the first that does not.
bool TextsWithinCells(const QTableWidget* list)
{
    const QRect inside = list->viewport()->rect();
    const QHeaderView* header = list->horizontalHeader();
    bool whole = true;
    // Logs the misfit and lets the checks go on, so one run shows all that does not fit; a single
    // one is enough to make the result false.
    auto fail = [&whole](const QString& what) {
        qWarning("%s", qPrintable(what));
        whole = false;
    };
    const int last = list->columnCount() - 1;
    // The right edge of the last column is its left edge plus its width: at 300 and 100 wide it
    // ends at 400, which must not exceed the viewport's width.
    if (header->sectionViewportPosition(last) + header->sectionSize(last) > inside.width())
        fail(QStringLiteral("the last column ends past the list's edge"));
    const QAbstractItemView* view = list;  // where sizeHintForColumn is public
    for (int c = 0; c <= last; ++c) {
        if (header->sectionSizeHint(c) > header->sectionSize(c))
            fail(QStringLiteral("header %1 is cut").arg(c));
        if (view->sizeHintForColumn(c) > list->columnWidth(c))
            fail(QStringLiteral("column %1 needs %2 of %3")
                     .arg(c)
                     .arg(view->sizeHintForColumn(c))
                     .arg(list->columnWidth(c)));
    }
    for (int r = 0; r < list->rowCount(); ++r) {
        // This is the rectangle of the row's first cell, so it covers the row's height but only
        // the first column's width. The far side is covered by the check of the last column above.
        const QRect row = list->visualRect(list->model()->index(r, 0));
        if (!inside.contains(row))
            fail(QStringLiteral("row %1 at %2,%3 %4x%5 is outside the list's %6x%7")
                     .arg(r)
                     .arg(row.x())
                     .arg(row.y())
                     .arg(row.width())
                     .arg(row.height())
                     .arg(inside.width())
                     .arg(inside.height()));
        for (int c = 0; c <= last; ++c) {
            const QTableWidgetItem* item = list->item(r, c);
            // An item without a font of its own returns a default QFont, not the list's bold one.
            // Measuring with that would come out too narrow, so the list's font is taken unless
            // the item really has one.
            const QFontMetrics metrics(item->data(Qt::FontRole).isValid() ? item->font()
                                                                          : list->font());
            const int needed = metrics.horizontalAdvance(item->text());
            if (needed > TextRoom(list, c))
                fail(QStringLiteral("«%1» needs %2 of %3")
                         .arg(item->text())
                         .arg(needed)
                         .arg(TextRoom(list, c)));
            // The grid line takes one pixel of the row's height, so it is deducted before
            // comparing with the height of a line of text.
            if (list->rowHeight(r) - (list->showGrid() ? 1 : 0) < metrics.height())
                fail(QStringLiteral("row %1 is lower than its text").arg(r));
        }
    }
    return whole;
}

}  // namespace

// The tests inspect an open dialog from the steps given to WhenModalOpen, then close it without a
// choice and require the outcome of Run to be untouched. Only reopensAtDefaultRow accepts a row,
// in the first of its two runs.
class TestListDialogLook : public QObject {
    Q_OBJECT

    uitest::ModalWatchdog watchdog_;

private slots:
    void init() { support::UseRussianLocale(); }

    void cleanup() { QVERIFY(NoListDialogLeft()); }

    // Every list dialog has its row in Looks.
    void everyDialogHasItsLook()
    {
        const std::string missing = MissingDialogs(Looks);
        QVERIFY2(missing.empty(), ("no look written for " + missing).c_str());
    }

    // The madeCurrent field has no column here; defaultRowSelected checks it.
    void appearance_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("listArea");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("rows");
        for (const Look& look : Looks)
            QTest::newRow(SelectionName(look.dialog))
                << look.dialog << QString(look.objectName) << QString(look.title) << look.listArea
                << look.headers << look.widths << look.rows;
    }

    void appearance()
    {
        QFETCH(Dialog, dialog);
        QFETCH(QString, objectName);
        QFETCH(QString, title);
        QFETCH(QSize, listArea);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, widths);
        QFETCH(int, rows);
        uitest::WhenModalOpen([&](QWidget* d) {
            // The designed sizes hold for 96 dpi. At 120 dpi the scale is 1.25, and the vehicle
            // list's 681 by 292 becomes 851 by 365 after rounding.
            const double scale = d->screen()->logicalDotsPerInch() / 96.0;
            auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
            QCOMPARE(d->objectName(), objectName);
            QCOMPARE(d->windowTitle(), title);
            QCOMPARE(d->size(), QSize(scaled(listArea.width()), scaled(listArea.height())));
            const Qt::WindowFlags flags = d->windowFlags();
            QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
            // Centring is judged with the window frame included and against the desktop less its
            // panels. QRect::center works in whole pixels, so a difference of one is allowed.
            const QPoint offCentre = d->frameGeometry().center()
                - QGuiApplication::primaryScreen()->availableGeometry().center();
            QVERIFY2(offCentre.manhattanLength() <= 1, "not centred on the desktop");

            QTableWidget* list = ListOf(d);
            QVERIFY(list);
            QCOMPARE(list->geometry(), d->rect());  // the list is the whole inside
            // The list must be the only direct child, so any button or label added to a dialog
            // fails here.
            QCOMPARE(d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{list});
            QVERIFY(list->font().bold());
            QVERIFY(list->showGrid());
            QVERIFY(list->horizontalHeader()->isVisible());
            QVERIFY(!list->verticalHeader()->isVisible());
            QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(!list->isSortingEnabled());
            QCOMPARE(list->rowCount(), rows);
            QCOMPARE(list->columnCount(), headers.size());
            // The caption column gives up what the vertical scroll bar takes.
            int captionWidth = list->viewport()->width();
            for (int c = 1; c < headers.size(); ++c)
                captionWidth -= scaled(widths[c]);
            // The caption column gets what the other columns leave, up to its designed width. At
            // 96 dpi a viewport of 412 less 100 leaves 312, so the caption keeps its 300; one of
            // 395 leaves 295, and the caption gets that.
            captionWidth = std::min(captionWidth, scaled(widths[0]));
            for (int c = 0; c < headers.size(); ++c) {
                const Qt::Alignment side = c == 0 ? Qt::AlignLeft : Qt::AlignRight;
                QCOMPARE(list->horizontalHeaderItem(c)->text(), headers[c]);
                QCOMPARE(list->columnWidth(c), c == 0 ? captionWidth : scaled(widths[c]));
                // The alignment may also hold a vertical flag, so the side is tested as a bit and
                // not by equality.
                QVERIFY(Qt::Alignment(list->horizontalHeaderItem(c)->textAlignment()) & side);
                for (int r = 0; r < rows; ++r) {
                    // item() returns null for a cell that was never filled, so this relies on each
                    // cell having an item, the empty ones of a heading included.
                    QVERIFY(Qt::Alignment(list->item(r, c)->textAlignment()) & side);
                    QVERIFY(!(list->item(r, c)->flags() & Qt::ItemIsEditable));
                }
            }
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    void vehicleListShowsTheTable()
    {
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // Row 0 is a heading: it has a caption, while its rate and tariff are empty texts.
            QCOMPARE(list->item(0, 0)->text(), QString("Легковые автомобили (\"B\"):"));
            QCOMPARE(list->item(0, 1)->text(), QString());
            QCOMPARE(list->item(0, 2)->text(), QString());
            QCOMPARE(list->item(2, 0)->text(), QString("  - физических лиц"));
            // The rate is written with two decimals and the tariff with as many as it needs. In
            // the two rows checked the tariff is the rate divided by 4000: 1980 gives 0,495 and
            // 2965 gives 0,74125.
            QCOMPARE(list->item(2, 1)->text(), QString("1980,00"));
            QCOMPARE(list->item(2, 2)->text(), QString("0,495"));
            QCOMPARE(list->item(5, 1)->text(), QString());
            QCOMPARE(list->item(6, 0)->text(), QString("  - грузоподъемностью до 16 т."));
            QCOMPARE(list->item(16, 1)->text(), QString("2965,00"));
            QCOMPARE(list->item(16, 2)->text(), QString("0,74125"));
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(Dialog::VehicleType)));
    }

    void defaultRowSelected_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<bool>("madeCurrent");
        for (const Look& look : Looks)
            QTest::addRow("%s, row %d", SelectionName(look.dialog), DefaultRowOf(look.dialog))
                << look.dialog << look.madeCurrent;
    }

    void defaultRowSelected()
    {
        QFETCH(Dialog, dialog);
        QFETCH(bool, madeCurrent);
        const int defaultRow = DefaultRowOf(dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // The list must have the focus from the start, so that keys reach it without a click.
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
            QCOMPARE(SelectedRowOf(list), defaultRow);
            // Compared both ways: the term dialog fails if its default row does become current.
            // With no current index row() is -1, which counts as not current.
            QCOMPARE(list->currentIndex().row() == defaultRow, madeCurrent);
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    void reopensAtDefaultRow_data()
    {
        QTest::addColumn<Dialog>("dialog");
        AddPerDialogRows("after row 1 was chosen");
    }

    void reopensAtDefaultRow()
    {
        QFETCH(Dialog, dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // Row 1 is the default in none of the lists, so a choice remembered from this run
            // would show in the next.
            uitest::DoubleClick(list->viewport(), RowPoint(list, 1));
        });
        QVERIFY(Run(dialog).accepted);
        const int defaultRow = DefaultRowOf(dialog);
        // The second run needs steps of its own, handed over only after the first dialog has
        // closed.
        uitest::WhenModalOpen([&](QWidget* d) {
            QCOMPARE(SelectedRowOf(ListOf(d)), defaultRow);
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    void everyRowAndCaptionInSight_data()
    {
        QTest::addColumn<Dialog>("dialog");
        AddPerDialogRows("at its designed size");
    }

    // At the designed size (at whatever scale and face the run has) the list
    // shows its header and every row whole, with no scroll bar, each row one
    // full line of its font, each text within its cell.
    void everyRowAndCaptionInSight()
    {
        QFETCH(Dialog, dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // Checked apart from the texts, since a scroll bar would take room from the caption
            // column even where the texts still fit.
            QVERIFY(!list->verticalScrollBar()->isVisible());
            QVERIFY(!list->horizontalScrollBar()->isVisible());
            QVERIFY(TextsWithinCells(list));
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    void widenedDialogGivesTheCaptionsTheRoom_data()
    {
        QTest::addColumn<Dialog>("dialog");
        AddPerDialogRows("widened");
    }

    // What the user adds to the width goes to the caption column; narrowed
    // back, the column is the designed one again.
    void widenedDialogGivesTheCaptionsTheRoom()
    {
        QFETCH(Dialog, dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // Read from the open dialog, so both the size and the column width are already scaled
            // to the screen.
            const QSize designed = d->size();
            const int caption = list->columnWidth(0);
            d->resize(designed + QSize(150, 0));
            // The column may be refitted only when later events are handled, so the comparison is
            // retried. The whole 150 must go to the caption: 300 becomes 450, and the number
            // columns stay as they were.
            QTRY_COMPARE(list->columnWidth(0), caption + 150);
            QVERIFY(TextsWithinCells(list));
            d->resize(designed);
            // Catches a column that grows with the dialog but does not shrink back with it.
            QTRY_COMPARE(list->columnWidth(0), caption);
            QVERIFY(TextsWithinCells(list));
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    // The tables write their numbers with a comma and convert with it whatever
    // the user's decimal separator is.
};

UITEST_MAIN(TestListDialogLook)
#include "test_list_dialog_look.moc"
