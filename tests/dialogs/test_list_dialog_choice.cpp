// SPDX-License-Identifier: MIT
// Choosing in the list dialogs with real key and mouse events: which
// gestures accept which row, and what is refused or cancels.

#include <QApplication>
#include <QLocale>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>

#include "list_dialog_runs.h"
#include "support/text.h"
#include "support/uitest.h"

using namespace listdialogs;

namespace {

// What each list dialog gives when its default row is accepted.
struct DefaultChoice {
    Dialog dialog;
    // The caption handed back is not the text of the cell: the vehicle list shows row 2 as "  -
    // физических лиц" under its heading, while the outcome carries the whole phrase.
    const char* caption;
    // For the vehicle type this is the rate in roubles, for the other dialogs the coefficient.
    double number;
};

// Both everyDialogHasItsDefaultChoice and acceptsDefaultRow_data read this table. The numbers must
// equal what the dialogs give for the row they select by themselves, so a changed default row or
// rate has to be changed here too.
const DefaultChoice DefaultChoices[] = {
    {Dialog::VehicleType, "Легковые автомобили физических лиц", 1980},
    {Dialog::Experience, "Возраст от 22-х лет и старше, стаж свыше 2-х лет", 1},
    {Dialog::Power, "Свыше 70 до 100 л.с. включительно", 1},
    {Dialog::Period, "более 9-ти месяцев", 1},
    {Dialog::Term, "10 месяцев и более", 1},
};

}  // namespace

// A test that opens a dialog first hands WhenModalOpen the steps to take inside it, then calls
// Run, which opens the dialog and gives the outcome once it has closed. The order matters: steps
// handed over after Run would come too late. The lambdas may capture locals by reference because
// they run while the test function is still waiting in Run.
class TestListDialogChoice : public QObject {
    Q_OBJECT

    uitest::ModalWatchdog watchdog_;

private slots:
    // Qt Test calls this before each data row, so the default locale that
    // tableTextsConvertUnderAnyLocale sets does not last into the next row.
    void init() { support::UseRussianLocale(); }

    // Runs after each data row, failed ones included, so a dialog left open is reported against
    // the test that left it.
    void cleanup() { QVERIFY(NoListDialogLeft()); }

    // Every list dialog has its row in DefaultChoices.
    void everyDialogHasItsDefaultChoice()
    {
        // The data function below loops over the table alone, so a list dialog without an entry
        // would go untested without a word; this check makes it a failure that names the dialog.
        const std::string missing = MissingDialogs(DefaultChoices);
        QVERIFY2(missing.empty(), ("no default choice written for " + missing).c_str());
    }

    // Crosses the five default choices with the six gestures, which gives 30 rows.
    void acceptsDefaultRow_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("number");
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
        for (const DefaultChoice& d : DefaultChoices)
            for (const auto& g : gestures)
                QTest::addRow("%s, %s", SelectionName(d.dialog), g.name)
                    << d.dialog << g.gesture << QString(d.caption) << d.number;
    }

    // No row is clicked before the gesture, so what is accepted is the row that the dialog
    // selected at its opening.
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
        // The row and the tractor flag are compared for the vehicle dialog alone. QCOMPARE wants
        // the same type on both sides, hence the std::uint8_t around the 2.
        if (dialog == Dialog::VehicleType) {
            QCOMPARE(o.row, std::uint8_t{2});
            QCOMPARE(o.isTractor, false);
        }
    }

    // The rows are picked to tell apart neighbours that are easily confused: equal rates, equal
    // captions in two dialogs, and the first and last rows of a list.
    void acceptsChosenRow_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<int>("row");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("isTractor");
        QTest::newRow("vehicle 1, legal entity car")
            << Dialog::VehicleType << 1 << Gesture::Enter << "Легковые автомобили юридических лиц"
            << 2375.0 << false;
        QTest::newRow("vehicle 3, passenger trailer")
            << Dialog::VehicleType << 3 << Gesture::DoubleClick
            << "Прицепы к легк. автом. юр. лиц, мотоциклам, мотороллерам" << 395.0 << false;
        QTest::newRow("vehicle 6, label says 10 t")
            << Dialog::VehicleType << 6 << Gesture::Enter
            << "Грузовые автомобили грузоподъемностью до 10 т." << 2025.0 << false;
        QTest::newRow("vehicle 7, label says 10 t")
            << Dialog::VehicleType << 7 << Gesture::DoubleClick
            << "Грузовые автомобили грузоподъемностью свыше 10 т." << 3240.0 << false;
        QTest::newRow("vehicle 13, tractor")
            << Dialog::VehicleType << 13 << Gesture::CtrlEnter
            << "Тракторы, самох. дорожно-строит. машины, вкл. с/хоз и иные спец ТС" << 1215.0
            << true;
        QTest::newRow("vehicle 14, tractor trailer")
            << Dialog::VehicleType << 14 << Gesture::DoubleClick
            << "Прицепы к тракторам, самоходным дорожно-строительным и иным машинам" << 305.0
            << true;
        // Row 15 has the same 1215 as row 13 but must not be flagged as a tractor, so the flag
        // cannot be worked out from the rate.
        QTest::newRow("vehicle 15, same rate as 13, no tractor")
            << Dialog::VehicleType << 15 << Gesture::Enter << "Мотоциклы и мотороллеры" << 1215.0
            << false;
        QTest::newRow("vehicle 16, bus as taxi")
            << Dialog::VehicleType << 16 << Gesture::ShiftEnter
            << "Автобусы (\"D\"), в качестве такси" << 2965.0 << false;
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
        // Terms 0 and 1 both give 0.2, so only the caption shows that the right one of the two was
        // accepted.
        QTest::newRow("term 1, same as term 0")
            << Dialog::Term << 1 << Gesture::DoubleClick << "20 дней" << 0.2 << false;
        // The period dialog also has a "3 месяца", and there it gives 0.4 (see "period 0" above).
        // The 0.5 here shows that the term dialog reads a table of its own.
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
            // The click goes to the viewport, since that is the widget that receives a table's
            // mouse events, and RowPoint's position is used in its coordinates.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, row));
            // Checked before the gesture, so that a click that missed is not mistaken for a wrong
            // choice. On a mismatch QCOMPARE returns from the lambda, not from the test function,
            // and the gesture is not made.
            QCOMPARE(SelectedRowOf(list), row);
            Perform(gesture, list);
        });
        const Outcome o = Run(dialog);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.caption), caption);
        QCOMPARE(o.number, number);
        if (dialog == Dialog::VehicleType) {
            // The row is widened to int to match the type of the fetched one.
            QCOMPARE(int(o.row), row);
            QCOMPARE(o.isTractor, isTractor);
        }
    }

    // Keyboard navigation goes on from the default row, which is the current one.
    void arrowsMoveFromDefaultRow_data()
    {
        // The term dialog has no entry here: it selects its default row without making it current,
        // and arrow keys start from the current row. The experience list is entered twice, as its
        // default row is the last one and Down must neither leave it nor wrap round.
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<int>("downs");  // negative: presses of Up
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("number");
        QTest::newRow("vehicle type, Down to row 3")
            << Dialog::VehicleType << 1
            << "Прицепы к легк. автом. юр. лиц, мотоциклам, мотороллерам" << 395.0;
        QTest::newRow("vehicle type, Up to row 1")
            << Dialog::VehicleType << -1 << "Легковые автомобили юридических лиц" << 2375.0;
        QTest::newRow("age and experience, Up to row 2")
            << Dialog::Experience << -1
            << "Возраст от 22-х лет и старше, стаж до 2-х лет включительно" << 1.15;
        QTest::newRow("age and experience, Down stays on the last row")
            << Dialog::Experience << 1 << "Возраст от 22-х лет и старше, стаж свыше 2-х лет" << 1.0;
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
            // The sign picks the key and the size the number of presses: 2 is Down twice, from
            // power row 2 to row 4, and -1 is Up once, from vehicle row 2 to row 1.
            for (int i = 0; i < std::abs(downs); ++i)
                QTest::keyClick(list, downs > 0 ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(list, Qt::Key_Return);
        });
        const Outcome o = Run(dialog);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.caption), caption);
        QCOMPARE(o.number, number);
    }

    // Rows 0 and 5 of the vehicle list are headings with no rate. The expected caption and rate
    // belong to the row just below, 1 or 6, which the test accepts afterwards.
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
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // A heading can be selected like any other row; it is only accepting it that must
            // fail.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, row));
            Perform(gesture, list);
            QVERIFY(d->isVisible());
            QCOMPARE(SelectedRowOf(list), row);
            // Going on to the next row and accepting it shows that the refusal left the dialog
            // working and the heading as the current row, from which Down moves by one.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        });
        const Outcome o = Run(Dialog::VehicleType);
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
            // Escape rejects a QDialog by default, so the dialog staying open, with and without
            // Shift, is behaviour that has to be kept on purpose.
            QTest::keyClick(list, Qt::Key_Escape);
            QTest::keyClick(list, Qt::Key_Escape, Qt::ShiftModifier);
            QVERIFY(d->isVisible());
            QCOMPARE(SelectedRowOf(list), defaultRow);
            // Neither key closed the dialog, so it must be closed here for Run to return.
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(dialog)));
    }

    void closeBoxCancels_data()
    {
        QTest::addColumn<Dialog>("dialog");
        // Adds a row for each list dialog and fills only the "dialog" column, which therefore has
        // to be declared first and stay the only one.
        AddPerDialogRows("close box after choosing a row");
    }

    void closeBoxCancels()
    {
        QFETCH(Dialog, dialog);
        uitest::WhenModalOpen([&](QWidget* d) {
            QTableWidget* list = ListOf(d);
            // Row 1 is the default in none of the lists, so a dialog that stored its result on
            // selection instead of on acceptance would be caught by Untouched.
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
            // Makes sure that the selection is really empty, so that the refusals below are due to
            // that and not to the row.
            QVERIFY(list->selectionModel()->selectedRows().isEmpty());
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
            // The period list has eight rows, so index 7 is the last one, and it is also the
            // default.
            const QRect last = list->visualRect(list->model()->index(7, 0));
            const QPoint below(last.center().x(), last.bottom() + 10);
            // The test needs a point that is inside the viewport yet on no row. If the rows came
            // to fill the list, the click would prove nothing, so that is reported as a failure of
            // its own.
            QVERIFY2(below.y() < list->viewport()->height(), "no room below the rows");
            QCOMPARE(SelectedRowOf(list), 7);
            uitest::DoubleClick(list->viewport(), below);
            QVERIFY(d->isVisible());
            QVERIFY(list->selectionModel()->selectedRows().isEmpty());
            // With the selection gone, Enter must be refused as well, as in emptySelectionRefused.
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(d->isVisible());
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(Dialog::Period)));
    }

    void tableTextsConvertUnderAnyLocale_data()
    {
        // The three locales write a decimal point, while the tables write a comma. Under en_US the
        // comma even groups thousands, yet "1,3" must still give 1.3. Swiss German is used
        // because, unlike the German of Germany, it has the point.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("number");
        QTest::newRow("en_US, vehicle row 2") << "en_US" << Dialog::VehicleType << 2 << 1980.0;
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
        // Set before Run, so that the locale is in force when the dialog opens and when it
        // converts the number.
        QLocale::setDefault(QLocale(locale));
        // Guards the premise: with a locale that has a decimal comma the test would pass even if
        // the conversion followed the user's locale.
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

// The .moc file is included below because the Q_OBJECT class is declared in a .cpp; its name must
// follow that of the source file.
UITEST_MAIN(TestListDialogChoice)
#include "test_list_dialog_choice.moc"
