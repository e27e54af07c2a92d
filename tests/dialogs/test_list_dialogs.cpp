// SPDX-License-Identifier: MIT
// The five list dialogs driven through their operations with real key and mouse
// events. Every operation starts with sentinel outputs, so a write on a path that
// must write nothing shows.

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "dialogs/uSelBase.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"
#include "support/text.h"
#include "support/uitest.h"

namespace {

// Each value picks one operation in RunInto and one row number in DefaultRowOf, so a new dialog
// has to be added to both switches and to AddPerDialogRows. Vehicle is the odd one out: only its
// operation fills the tractor flag and the row number, and the tests check those two outputs for
// it alone.
enum class Dialog { Vehicle, Experience, Power, Period, Term };
// A way to accept the selected row. Perform turns the first five into a key press on the widget
// with the focus, and the last into a double click on the row that is selected at that moment.
enum class Gesture { Enter, ShiftEnter, CtrlEnter, AltEnter, KeypadEnter, DoubleClick };

// The sentinels must differ from every result a dialog can be expected to give here: no expected
// caption reads "unchanged", no expected number is negative, and row 99 lies far beyond the
// vehicle rows 0 to 16. If a sentinel equalled a real result, a forbidden write of that result
// would go unnoticed.
const char* const SentinelCaption = "unchanged";
// This value has an exact binary form, so the plain == in Untouched holds as long as nobody writes
// to the number.
constexpr double SentinelNumber = -7.25;
constexpr std::uint8_t SentinelRow = 99;

// The defaults stand for "nothing was written". The flag starts as true because most vehicle rows
// give false, so a test that expects false also proves that the operation wrote it.
struct Outcome {
    bool accepted = false;
    std::string caption = SentinelCaption;
    double number = SentinelNumber;
    bool isTractor = true;           // vehicle dialog only
    std::uint8_t row = SentinelRow;  // vehicle dialog only
};

// Runs the operation of `dialog` with the outputs in `o`.
void RunInto(Dialog dialog, Outcome& o)
{
    // The other four operations have no tractor or row output, so these two fields keep their
    // defaults whatever happens. That is what lets Untouched compare all five fields for any
    // dialog.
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

// The call returns only after the modal dialog has ended, so a test must hand its steps to
// WhenModalOpen before it calls Run. The steps capture the test's local variables by reference,
// which works because those variables live until Run is back.
Outcome Run(Dialog dialog)
{
    Outcome o;
    RunInto(dialog, o);
    return o;
}

// All outputs are compared, not just the return value: an operation that returns false but has
// already changed the caption still fails here.
bool Untouched(const Outcome& o)
{
    return !o.accepted && o.caption == SentinelCaption && o.number == SentinelNumber && o.isTractor
        && o.row == SentinelRow;
}

// No list dialog may outlive its operation.
bool NoListDialogLeft()
{
    // allWidgets() also holds hidden widgets, so a dialog that was closed but not destroyed is
    // found as well.
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<ListSelectionDialog*>(w))
            return false;
    return true;
}

// The lookup goes by object name and gives null when no such table exists. The appearance test
// checks for null; the other tests use the pointer straight away and so depend on the name
// "SelList" staying as it is.
QTableWidget* ListOf(QWidget* dialog)
{
    return dialog->findChild<QTableWidget*>(QStringLiteral("SelList"));
}

// The row is scrolled into view first, since the centre of a row outside the visible part would
// lie outside the viewport and a click there would miss it. The point is in viewport coordinates,
// so the mouse event has to go to list->viewport() and not to the list itself.
QPoint RowPoint(QTableWidget* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    return list->visualRect(index).center();
}

// The result is -1 both for no selected row and for more than one, so comparing it with a row
// number also checks that this row is the only one selected.
int SelectedRowOf(QTableWidget* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

// Keys go to whatever has the focus and not to the list by force, so these tests also depend on
// the dialog giving the list the focus. A double click needs a selected row, because its target
// comes from SelectedRowOf and -1 gives no row to aim at.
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

// The rows that the dialogs are expected to select on opening. For experience (3 of 0 to 3),
// period (7 of 0 to 7) and term (11 of 0 to 11) it is the last row; vehicle and power start at row
// 2, with rows on both sides. The closing -1 is reached only by a value outside the enumeration.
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

// The caller must have added exactly one column, of type Dialog, because each row streams a single
// value. The argument ends up in the row name: "Escape" gives "power, Escape" and so on.
void AddPerDialogRows(const char* what)
{
    QTest::newRow(QByteArray("vehicle type, ").append(what)) << Dialog::Vehicle;
    QTest::newRow(QByteArray("age and experience, ").append(what)) << Dialog::Experience;
    QTest::newRow(QByteArray("power, ").append(what)) << Dialog::Power;
    QTest::newRow(QByteArray("period, ").append(what)) << Dialog::Period;
    QTest::newRow(QByteArray("term, ").append(what)) << Dialog::Term;
}

}  // namespace

// The macro has to stand at global scope and ahead of the first addColumn or QFETCH with these
// types, as Qt Test stores the values of data columns through the meta-type system.
Q_DECLARE_METATYPE(Dialog)
Q_DECLARE_METATYPE(Gesture)

class TestListDialogs : public QObject {
    Q_OBJECT

    uitest::ModalWatchdog watchdog_;

private slots:
    // Qt Test calls this before every data row, which undoes the default locale that
    // tableTextsConvertUnderAnyLocale leaves behind.
    void init() { support::UseRussianLocale(); }

    // This runs after every data row, also after a failed one, so a dialog left over is reported
    // at the row that caused it and not in some later test.
    void cleanup() { QVERIFY(NoListDialogLeft()); }

    void appearance_data()
    {
        // Values are streamed in the order in which the columns are added here. Sizes and widths
        // are in pixels at 96 dots per inch; the test scales them to the screen it runs on.
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("listArea");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("rows");
        // clang-format off
        QTest::newRow("vehicle type") << Dialog::Vehicle << "frmSelbase"
            << "Выберите тип транспортного средства" << QSize(681, 292)
            << QStringList{"Тип транспортного средства", "Ставка, руб", "Тариф, %"}
            << QList<int>{500, 85, 70} << 17;
        QTest::newRow("age and experience") << Dialog::Experience << "frmSelExp"
            << "Выберите возраст и стаж водителя" << QSize(414, 87)
            << QStringList{"Возраст и стаж водителя", "Коэфф."} << QList<int>{300, 100} << 4;
        QTest::newRow("power") << Dialog::Power << "frmSelPower" << "Выберите мощность автомобиля"
            << QSize(406, 109) << QStringList{"Мощность двигателя", "Коэфф."}
            << QList<int>{300, 100} << 6;
        QTest::newRow("period") << Dialog::Period << "frmSelPeriod"
            << "Выберите период использования ТС" << QSize(414, 228)
            << QStringList{"Период", "Коэфф."} << QList<int>{300, 100} << 8;
        QTest::newRow("term") << Dialog::Term << "frmSelSrok" << "Выберите срок страхования"
            << QSize(408, 203) << QStringList{"Период", "Коэфф."} << QList<int>{300, 100} << 12;
        // clang-format on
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
        // The steps run while Run below is still waiting in the dialog. A failed QCOMPARE or
        // QVERIFY returns from the lambda only, not from the test function, so the check after Run
        // is still made.
        uitest::WhenModalOpen([&](QWidget* d) {
            const double scale = d->screen()->logicalDotsPerInch() / 96.0;
            // Each length is scaled on its own and rounded to the nearest pixel. At 120 dots per
            // inch the scale is 1.25, so a width of 681 becomes 851.25 and then 851, and a column
            // of 85 becomes 106.25 and then 106.
            auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
            QCOMPARE(d->objectName(), objectName);
            QCOMPARE(d->windowTitle(), title);
            QCOMPARE(d->size(), QSize(scaled(listArea.width()), scaled(listArea.height())));
            const Qt::WindowFlags flags = d->windowFlags();
            QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
            const QPoint offCentre = d->frameGeometry().center()
                - QGuiApplication::primaryScreen()->availableGeometry().center();
            // One pixel of tolerance is left because the centre of a rectangle with an even side
            // falls between two pixels and QRect rounds it. The frame counts as part of the dialog
            // here, and the available area leaves out task bars.
            QVERIFY2(offCentre.manhattanLength() <= 1, "not centred on the desktop");

            QTableWidget* list = ListOf(d);
            QVERIFY(list);
            QCOMPARE(list->geometry(), d->rect());  // the list is the whole inside
            QCOMPARE(d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{list});
            QVERIFY(list->font().bold());
            QVERIFY(list->showGrid());
            QVERIFY(list->horizontalHeader()->isVisible());
            QVERIFY(!list->verticalHeader()->isVisible());
            QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
            // Sorting would move rows on the screen, while the vehicle operation reports a row
            // number that the tests compare with the row clicked in the list.
            QVERIFY(!list->isSortingEnabled());
            QCOMPARE(list->rowCount(), rows);
            QCOMPARE(list->columnCount(), headers.size());
            // The caption column gives up what the vertical scroll bar takes.
            int captionWidth = list->viewport()->width();
            for (int c = 1; c < headers.size(); ++c)
                captionWidth -= scaled(widths[c]);
            // The caption column never grows beyond its nominal width. At 96 dots per inch a term
            // list with a viewport of 408 pixels would leave 408 - 100 = 308, which is cut to 300;
            // with a viewport of 391 the column gets 291.
            captionWidth = std::min(captionWidth, scaled(widths[0]));
            for (int c = 0; c < headers.size(); ++c) {
                const Qt::Alignment side = c == 0 ? Qt::AlignLeft : Qt::AlignRight;
                QCOMPARE(list->horizontalHeaderItem(c)->text(), headers[c]);
                QCOMPARE(list->columnWidth(c), c == 0 ? captionWidth : scaled(widths[c]));
                // The alignment may also carry a vertical flag, so the test looks for the
                // horizontal bit instead of comparing the whole value.
                QVERIFY(Qt::Alignment(list->horizontalHeaderItem(c)->textAlignment()) & side);
                for (int r = 0; r < rows; ++r) {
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
            // Rows 0 and 5 are group headings and show no rate, which is why headerRowsRefused
            // uses exactly these two. The cell text is not the caption the operation returns: row
            // 2 shows an indented short label here, while accepting it gives the full "Легковые
            // автомобили физических лиц". Row 6 shows 16 t here and gives a caption with 10 t in
            // acceptsChosenRow, so the two texts must be kept apart.
            QCOMPARE(list->item(0, 0)->text(), QString("Легковые автомобили (\"B\"):"));
            QCOMPARE(list->item(0, 1)->text(), QString());
            QCOMPARE(list->item(0, 2)->text(), QString());
            QCOMPARE(list->item(2, 0)->text(), QString("  - физических лиц"));
            QCOMPARE(list->item(2, 1)->text(), QString("1980,00"));
            QCOMPARE(list->item(2, 2)->text(), QString("0,495"));
            QCOMPARE(list->item(5, 1)->text(), QString());
            QCOMPARE(list->item(6, 0)->text(), QString("  - грузоподъемностью до 16 т."));
            QCOMPARE(list->item(16, 1)->text(), QString("2965,00"));
            QCOMPARE(list->item(16, 2)->text(), QString("0,74125"));
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(Dialog::Vehicle)));
    }

    void defaultRowSelected_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<bool>("madeCurrent");
        QTest::newRow("vehicle type, row 2") << Dialog::Vehicle << true;
        QTest::newRow("age and experience, row 3") << Dialog::Experience << true;
        QTest::newRow("power, row 2") << Dialog::Power << true;
        QTest::newRow("period, row 7") << Dialog::Period << true;
        // In the term list row 11 is selected without being the current index, so arrow keys do
        // not start from it. For that reason arrowsMoveFromDefaultRow has no row for this dialog.
        QTest::newRow("term, row 11 selected only") << Dialog::Term << false;
    }

    void defaultRowSelected()
    {
        QFETCH(Dialog, dialog);
        QFETCH(bool, madeCurrent);
        const int defaultRow = DefaultRowOf(dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // The focus must be in the list right at the opening, since the Enter gestures of the
            // other tests are sent without a click first.
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
            QCOMPARE(SelectedRowOf(list), defaultRow);
            // The comparison works both ways: with madeCurrent false the test fails if the default
            // row does become the current one.
            QCOMPARE(list->currentIndex().row() == defaultRow, madeCurrent);
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    void acceptsDefaultRow_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("number");
        const struct {
            const char* name;
            Dialog dialog;
            const char* caption;
            double number;
        } dialogs[] = {
            {"vehicle type", Dialog::Vehicle, "Легковые автомобили физических лиц", 1980},
            {"age and experience", Dialog::Experience,
             "Возраст от 22-х лет и старше, стаж свыше 2-х лет", 1},
            {"power", Dialog::Power, "Свыше 70 до 100 л.с. включительно", 1},
            {"period", Dialog::Period, "более 9-ти месяцев", 1},
            {"term", Dialog::Term, "10 месяцев и более", 1},
        };
        const struct {
            const char* name;
            Gesture gesture;
        } gestures[] = {
            {"Enter", Gesture::Enter},
            {"Shift+Enter", Gesture::ShiftEnter},
            {"Ctrl+Enter", Gesture::CtrlEnter},
            {"Alt+Enter", Gesture::AltEnter},
            {"keypad Enter", Gesture::KeypadEnter},
            {"double click", Gesture::DoubleClick},
        };
        // Every dialog is combined with every gesture, 5 times 6, so 30 rows with names such as
        // "power, Ctrl+Enter". A new gesture added to the table above is tried on all dialogs
        // without further changes.
        for (const auto& d : dialogs)
            for (const auto& g : gestures)
                QTest::newRow(QByteArray(d.name).append(", ").append(g.name))
                    << d.dialog << g.gesture << QString(d.caption) << d.number;
    }

    void acceptsDefaultRow()
    {
        QFETCH(Dialog, dialog);
        QFETCH(Gesture, gesture);
        QFETCH(QString, caption);
        QFETCH(double, number);
        uitest::WhenModalOpen([&](QWidget* d) { Perform(gesture, ListOf(d)); });
        const Outcome o = Run(dialog);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.caption), caption);
        QCOMPARE(o.number, number);
        // The flag went in as true and the row as 99, so both comparisons fail if the operation
        // accepts without writing these outputs.
        if (dialog == Dialog::Vehicle) {
            QCOMPARE(o.row, std::uint8_t{2});
            QCOMPARE(o.isTractor, false);
        }
    }

    void acceptsChosenRow_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<int>("row");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("isTractor");
        QTest::newRow("vehicle 1, legal entity car")
            << Dialog::Vehicle << 1 << Gesture::Enter << "Легковые автомобили юридических лиц"
            << 2375.0 << false;
        QTest::newRow("vehicle 3, passenger trailer")
            << Dialog::Vehicle << 3 << Gesture::DoubleClick
            << "Прицепы к легк. автом. юр. лиц, мотоциклам, мотороллерам" << 395.0 << false;
        QTest::newRow("vehicle 6, label says 10 t")
            << Dialog::Vehicle << 6 << Gesture::Enter
            << "Грузовые автомобили грузоподъемностью до 10 т." << 2025.0 << false;
        QTest::newRow("vehicle 7, label says 10 t")
            << Dialog::Vehicle << 7 << Gesture::DoubleClick
            << "Грузовые автомобили грузоподъемностью свыше 10 т." << 3240.0 << false;
        QTest::newRow("vehicle 13, tractor")
            << Dialog::Vehicle << 13 << Gesture::CtrlEnter
            << "Тракторы, самох. дорожно-строит. машины, вкл. с/хоз и иные спец ТС" << 1215.0
            << true;
        QTest::newRow("vehicle 14, tractor trailer")
            << Dialog::Vehicle << 14 << Gesture::DoubleClick
            << "Прицепы к тракторам, самоходным дорожно-строительным и иным машинам" << 305.0
            << true;
        // Rows 13 and 15 share the rate 1215 but differ in the tractor flag, so the flag cannot be
        // worked out from the rate.
        QTest::newRow("vehicle 15, same rate as 13, no tractor")
            << Dialog::Vehicle << 15 << Gesture::Enter << "Мотоциклы и мотороллеры" << 1215.0
            << false;
        QTest::newRow("vehicle 16, bus as taxi")
            << Dialog::Vehicle << 16 << Gesture::ShiftEnter << "Автобусы (\"D\"), в качестве такси"
            << 2965.0 << false;
        QTest::newRow("experience 0")
            << Dialog::Experience << 0 << Gesture::DoubleClick
            << "Возраст до 22-х лет включительно, стаж до 2-х лет включительно" << 1.3 << false;
        QTest::newRow("experience 2")
            << Dialog::Experience << 2 << Gesture::Enter
            << "Возраст от 22-х лет и старше, стаж до 2-х лет включительно" << 1.15 << false;
        QTest::newRow("power 0") << Dialog::Power << 0 << Gesture::Enter
                                 << "До 50 л.с. включительно" << 0.5 << false;
        QTest::newRow("power 5") << Dialog::Power << 5 << Gesture::DoubleClick << "Свыше 150 л.с."
                                 << 1.7 << false;
        QTest::newRow("period 0") << Dialog::Period << 0 << Gesture::DoubleClick << "3 месяца"
                                  << 0.4 << false;
        QTest::newRow("period 6") << Dialog::Period << 6 << Gesture::Enter << "9 месяцев" << 0.95
                                  << false;
        QTest::newRow("term 0") << Dialog::Term << 0 << Gesture::Enter << "15 дней" << 0.2 << false;
        // Rows 0 and 1 both give 0.2, so here only the caption shows whether the right row was
        // taken.
        QTest::newRow("term 1, same as term 0")
            << Dialog::Term << 1 << Gesture::DoubleClick << "20 дней" << 0.2 << false;
        // The period list gives 0.4 for the same caption "3 месяца", the term list 0.5. This row
        // fails if the two tables are ever mixed up.
        QTest::newRow("term 4, not Ks of 3 months")
            << Dialog::Term << 4 << Gesture::Enter << "3 месяца" << 0.5 << false;
        QTest::newRow("term 6, not Ks of 5 months")
            << Dialog::Term << 6 << Gesture::KeypadEnter << "5 месяцев" << 0.65 << false;
    }

    void acceptsChosenRow()
    {
        QFETCH(Dialog, dialog);
        QFETCH(int, row);
        QFETCH(Gesture, gesture);
        QFETCH(QString, caption);
        QFETCH(double, number);
        QFETCH(bool, isTractor);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, row));
            // The selection is checked before the gesture, because a double click aims at the
            // selected row: with a wrong selection the test would go on to accept another row and
            // fail with a less telling message.
            QCOMPARE(SelectedRowOf(list), row);
            Perform(gesture, list);
        });
        const Outcome o = Run(dialog);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.caption), caption);
        QCOMPARE(o.number, number);
        if (dialog == Dialog::Vehicle) {
            // The row is widened to int, as the output is a std::uint8_t and the data column holds
            // an int.
            QCOMPARE(int(o.row), row);
            QCOMPARE(o.isTractor, isTractor);
        }
    }

    // Keyboard navigation goes on from the default row, which is the current one.
    void arrowsMoveFromDefaultRow_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<int>("downs");  // negative: presses of Up
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("number");
        QTest::newRow("vehicle type, Down to row 3")
            << Dialog::Vehicle << 1 << "Прицепы к легк. автом. юр. лиц, мотоциклам, мотороллерам"
            << 395.0;
        QTest::newRow("vehicle type, Up to row 1")
            << Dialog::Vehicle << -1 << "Легковые автомобили юридических лиц" << 2375.0;
        QTest::newRow("age and experience, Up to row 2")
            << Dialog::Experience << -1
            << "Возраст от 22-х лет и старше, стаж до 2-х лет включительно" << 1.15;
        QTest::newRow("age and experience, Down stays on the last row")
            << Dialog::Experience << 1 << "Возраст от 22-х лет и старше, стаж свыше 2-х лет" << 1.0;
        // Starting at row 2, two presses lead to row 4. Were the default row merely selected and
        // not current, the presses would count from elsewhere and the caption would not match.
        QTest::newRow("power, Down twice to row 4")
            << Dialog::Power << 2 << "Свыше 120 до 150 л.с. включительно" << 1.5;
        QTest::newRow("period, Up to row 6") << Dialog::Period << -1 << "9 месяцев" << 0.95;
    }

    void arrowsMoveFromDefaultRow()
    {
        QFETCH(Dialog, dialog);
        QFETCH(int, downs);
        QFETCH(QString, caption);
        QFETCH(double, number);
        uitest::WhenModalOpen([&](QWidget* d) {
            QWidget* list = ListOf(d);
            // The sign of downs gives the key and its absolute value the number of presses: -1 is
            // one Up, 2 is Down twice.
            for (int i = 0; i < std::abs(downs); ++i)
                QTest::keyClick(list, downs > 0 ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(list, Qt::Key_Return);
        });
        const Outcome o = Run(dialog);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.caption), caption);
        QCOMPARE(o.number, number);
    }

    void headerRowsRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("captionBelow");
        QTest::addColumn<double>("rateBelow");
        const char* const car = "Легковые автомобили юридических лиц";
        const char* const truck = "Грузовые автомобили грузоподъемностью до 10 т.";
        QTest::newRow("row 0, Enter") << 0 << Gesture::Enter << car << 2375.0;
        QTest::newRow("row 0, Ctrl+Enter") << 0 << Gesture::CtrlEnter << car << 2375.0;
        QTest::newRow("row 0, double click") << 0 << Gesture::DoubleClick << car << 2375.0;
        QTest::newRow("row 5, Enter") << 5 << Gesture::Enter << truck << 2025.0;
        QTest::newRow("row 5, Shift+Enter") << 5 << Gesture::ShiftEnter << truck << 2025.0;
        QTest::newRow("row 5, double click") << 5 << Gesture::DoubleClick << truck << 2025.0;
    }

    void headerRowsRefused()
    {
        QFETCH(int, row);
        QFETCH(Gesture, gesture);
        QFETCH(QString, captionBelow);
        QFETCH(double, rateBelow);
        // After the refused gesture the dialog must still be open with the heading selected. Down
        // and Enter then accept the row underneath, which proves that a refusal leaves the list
        // usable: from heading 0 the result is row 1, from heading 5 it is row 6.
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, row));
            Perform(gesture, list);
            QVERIFY(d->isVisible());
            QCOMPARE(SelectedRowOf(list), row);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        });
        const Outcome o = Run(Dialog::Vehicle);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.caption), captionBelow);
        QCOMPARE(o.number, rateBelow);
        QCOMPARE(int(o.row), row + 1);
    }

    void escapeDoesNothing_data()
    {
        QTest::addColumn<Dialog>("dialog");
        AddPerDialogRows("Escape");
    }

    void escapeDoesNothing()
    {
        QFETCH(Dialog, dialog);
        const int defaultRow = DefaultRowOf(dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // A QDialog closes on Escape by default, so this fails as soon as the dialog lets the
            // key through to the base class. The selection must stay put as well.
            QTest::keyClick(list, Qt::Key_Escape);
            QTest::keyClick(list, Qt::Key_Escape, Qt::ShiftModifier);
            QVERIFY(d->isVisible());
            QCOMPARE(SelectedRowOf(list), defaultRow);
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    void closeBoxCancels_data()
    {
        QTest::addColumn<Dialog>("dialog");
        AddPerDialogRows("close box after choosing a row");
    }

    void closeBoxCancels()
    {
        QFETCH(Dialog, dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // Row 1 can be accepted in every one of the five lists and is the default of none, so
            // the outputs would change if closing the window took over the selection.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, 1));
            QVERIFY(d->close());
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    void emptySelectionRefused_data()
    {
        QTest::addColumn<Dialog>("dialog");
        AddPerDialogRows("selection cleared");
    }

    void emptySelectionRefused()
    {
        QFETCH(Dialog, dialog);
        const int defaultRow = DefaultRowOf(dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // A Ctrl+click on the selected row clears the selection.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              RowPoint(list, defaultRow));
            QVERIFY(list->selectionModel()->selectedRows().isEmpty());
            // The click above has left the focus in the list, so both presses reach it. With
            // nothing selected neither may close the dialog, and only CloseModal ends it.
            QTest::keyClick(list, Qt::Key_Return);
            QTest::keyClick(list, Qt::Key_Return, Qt::ShiftModifier);
            QVERIFY(d->isVisible());
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    // The first click of a double click in the empty part of the list clears the
    // selection, so the double click accepts nothing. The period list has room
    // below its rows.
    void doubleClickBelowTheRowsAcceptsNothing()
    {
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            const QRect last = list->visualRect(list->model()->index(7, 0));
            const QPoint below(last.center().x(), last.bottom() + 10);
            // The test means something only if the point lies in the viewport yet under the last
            // row. A taller row height or a smaller dialog stops it here instead of letting it
            // click on nothing.
            QVERIFY2(below.y() < list->viewport()->height(), "no room below the rows");
            QCOMPARE(SelectedRowOf(list), 7);
            uitest::DoubleClick(list->viewport(), below);
            QVERIFY(d->isVisible());
            QVERIFY(list->selectionModel()->selectedRows().isEmpty());
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(d->isVisible());
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(Dialog::Period)));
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
            // Row 1 differs from all the default rows (2, 3, 2, 7 and 11), so a dialog that
            // remembered its last choice would be caught on the second opening.
            uitest::DoubleClick(list->viewport(), RowPoint(list, 1));
        });
        QVERIFY(Run(dialog).accepted);
        const int defaultRow = DefaultRowOf(dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QCOMPARE(SelectedRowOf(ListOf(d)), defaultRow);
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    // The tables write their numbers with a comma and convert with it whatever
    // the user's decimal separator is.
    void tableTextsConvertUnderAnyLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("number");
        QTest::newRow("en_US, vehicle row 2") << "en_US" << Dialog::Vehicle << 2 << 1980.0;
        QTest::newRow("en_US, experience row 0") << "en_US" << Dialog::Experience << 0 << 1.3;
        QTest::newRow("C, power row 1") << "C" << Dialog::Power << 1 << 0.7;
        QTest::newRow("de_CH, term row 10") << "de_CH" << Dialog::Term << 10 << 0.95;
    }

    void tableTextsConvertUnderAnyLocale()
    {
        QFETCH(QString, locale);
        QFETCH(Dialog, dialog);
        QFETCH(int, row);
        QFETCH(double, number);
        // The locale has to change before Run, because the dialog is built and its texts are
        // converted inside that call.
        QLocale::setDefault(QLocale(locale));
        // This guards the test itself: under a locale with a decimal comma a conversion that
        // follows the locale would succeed too, and the row would prove nothing.
        QVERIFY(QLocale().decimalPoint() != ",");
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            uitest::DoubleClick(list->viewport(), RowPoint(list, row));
        });
        const Outcome o = Run(dialog);
        QVERIFY(o.accepted);
        QCOMPARE(o.number, number);
    }
};

// The .moc file must be included after the class, as a Q_OBJECT class defined in a .cpp file gets
// its meta-object code only this way.
UITEST_MAIN(TestListDialogs)
#include "test_list_dialogs.moc"
