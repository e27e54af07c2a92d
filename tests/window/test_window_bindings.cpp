// SPDX-License-Identifier: MIT
// The bindings of the main window: which gesture on which control reaches which
// handler of the controller, and the event rule of the Qt controls underneath.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <memory>

#include "fakes/scripted_selections.h"
#include "support/check_box_rule.h"
#include "support/scripted_window.h"
#include "support/text.h"
#include "support/uitest.h"
#include "tables/coefficient_tables.h"
#include "window/qt_check_box.h"
#include "window/qt_class_list.h"
#include "window/qt_label.h"
#include "window/uMain.h"

namespace {

using Dialog = ScriptedSelections::Dialog;
using Check = std::function<bool(TfrmMain&)>;
// The three ways a user can set off a control. The check box rows use Mouse and Space, the button
// rows all three.
enum class Gesture { Mouse, Space, Enter };

using support::U;

// Written into Itogo before a gesture. A recalculation overwrites it, so a text still equal to
// Marker proves that none ran.
const QString Marker = QStringLiteral("not recalculated");

// Plays one gesture on the widget through real Qt events, so the signal wiring is exercised and
// not just the handler. The two key gestures move the focus first, as a user would have to.
void Press(QWidget* widget, Gesture gesture)
{
    switch (gesture) {
    case Gesture::Mouse:
        // On the box of a check box, the middle of a button.
        if (qobject_cast<QCheckBox*>(widget))
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
        else
            QTest::mouseClick(widget, Qt::LeftButton);
        break;
    case Gesture::Space:
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Space);
        break;
    case Gesture::Enter:
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        break;
    }
}

// A QCheckBox behind its adapter, clicked by the mouse on its box.
class QtUnderTest : public support::CheckBoxUnderTest {
public:
    CheckBox& Box() override { return adapter_; }
    void Click() override
    {
        // The box is shown on the first click only, and later clicks skip the wait. A failed
        // QVERIFY leaves just this method: the click is not sent and the test is already marked as
        // failed.
        if (!box_.isVisible()) {
            box_.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box_));
        }
        QTest::mouseClick(&box_, Qt::LeftButton, {}, QPoint(6, box_.height() / 2));
    }

private:
    // Must stay declared before adapter_, which is built from it: members are constructed in the
    // order of declaration and destroyed in reverse.
    QCheckBox box_;
    QtCheckBox adapter_{box_};
};

}  // namespace

// QTest stores the cells of a data table by metatype, so the project's own types used in addColumn
// and QFETCH are declared here. The macro has to stand at global scope, hence after the namespace
// closes.
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(ScriptedSelections::Answer)

class TestWindowBindings : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    // The expected texts use a decimal comma, as in "     0,00", so the locale is set once before
    // the first window is made.
    void initTestCase() { support::UseRussianLocale(); }
    // QTest calls this before every data row, not just every test, so each row starts from a fresh
    // window. The window must be active, or the key gestures would find no focus.
    void init()
    {
        MakeWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() { DropWindow(); }

    // QTest runs a slot once per row of the slot with the same name plus _data. The two names have
    // to change together.
    void checkBoxReachesItsHandler_data();
    void checkBoxReachesItsHandler();
    void buttonReachesItsHandler_data();
    void buttonReachesItsHandler();
    void classListPickReachesKbmBoxChange_data();
    void classListPickReachesKbmBoxChange();
    void classSelectedByCodeRunsNoHandler();
    void boxChangedByAHandlerRunsItsHandlerNested();

    void checkBoxAdapterKeepsTheEventRule_data() { support::AddCheckBoxRuleRows(); }
    void checkBoxAdapterKeepsTheEventRule();
    void checkBoxAdapterRunsHandlersNested();
    void classListAdapterReportsOnlyUserPicks();
    void labelAdapterWritesUtf8AndFits();
};

// Six boxes by two gestures give twelve rows. Each row carries a predicate that looks for the
// trace its own handler leaves, so a box wired to another box's handler is noticed.
void TestWindowBindings::checkBoxReachesItsHandler_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<Gesture>("gesture");
    // Set for BukBox alone, which is disabled until Inostrannoe is checked.
    QTest::addColumn<bool>("foreignFirst");
    QTest::addColumn<Check>("handlerRan");

    struct Row {
        const char* box;
        bool foreignFirst;
        Check handlerRan;
    };
    const Row rows[] = {
        // InostrannoeClick enables BukBox and disables Transit.
        {"Inostrannoe", false,
         [](TfrmMain& w) { return w.BukBox->isEnabled() && !w.Transit->isEnabled(); }},
        // NoLimitClick: Ko 1.5 and Kvs 1.
        {"NoLimit", false,
         [](TfrmMain& w) {
             return w.Controller().State().Ko == 1.5 && w.Controller().State().Kvs == 1;
         }},
        // KnBoxClick: Kn 1.5.
        {"KnBox", false, [](TfrmMain& w) { return w.Controller().State().Kn == 1.5; }},
        // JurLicoClick disables NoLimit.
        {"JurLico", false, [](TfrmMain& w) { return !w.NoLimit->isEnabled(); }},
        // TransitClick: Kt 1.
        {"Transit", false, [](TfrmMain& w) { return w.Controller().State().Kt == 1; }},
        // BukBoxClick only recalculates, which the marker in Itogo shows.
        {"BukBox", true, [](TfrmMain&) { return true; }},
    };
    for (const Row& row : rows) {
        // The pair deduction turns each literal into a const char*, so all elements share one
        // type, which the braced list needs.
        for (const auto& [gesture, name] :
             {std::pair{Gesture::Mouse, "mouse"}, std::pair{Gesture::Space, "space"}}) {
            QTest::addRow("%s by %s", row.box, name)
                << QString::fromLatin1(row.box) << gesture << row.foreignFirst << row.handlerRan;
        }
    }
}

void TestWindowBindings::checkBoxReachesItsHandler()
{
    QFETCH(QString, box);
    QFETCH(Gesture, gesture);
    QFETCH(bool, foreignFirst);
    QFETCH(Check, handlerRan);

    // Has to come before the marker is written: checking Inostrannoe runs its own handler, and
    // that recalculation would wipe the marker.
    if (foreignFirst)
        window_->Inostrannoe->setChecked(true);
    auto* target = window_->findChild<QCheckBox*>(box);
    // A disabled box ignores the gesture, which would look like a missing binding further down, so
    // this is ruled out first.
    QVERIFY(target && target->isEnabled());
    window_->Itogo->setText(Marker);

    Press(target, gesture);

    // One gesture toggles the box once, so this also relies on the box being unchecked in a new
    // window.
    QVERIFY(target->isChecked());
    QVERIFY(handlerRan(*window_));
    // Every handler of a box ends with a recalculation.
    QCOMPARE(window_->Itogo->text(), QStringLiteral("     0,00"));
    QVERIFY(selections_->Opened().empty());
}

// Six buttons by three gestures give eighteen rows. Each names the scripted answer of the dialog
// and the label where the accepted choice must show up.
void TestWindowBindings::buttonReachesItsHandler_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<ScriptedSelections::Answer>("answer");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("labelText");

    struct Row {
        const char* button;
        ScriptedSelections::Answer answer;
        const char* label;
        const char* labelText;
    };
    // A label shows the choice, two spaces, then its values in the Russian format: the territory
    // with 1.8 and 1 reads "(1,8; 1)".
    const Row rows[] = {
        {"Button1", ScriptedSelections::AcceptRow(Dialog::VehicleType, 1), "BaseLabel",
         "Легковые автомобили юридических лиц  (2375 руб.)"},
        {"Button3", ScriptedSelections::AcceptTerritory("Город", 1.8, 1), "MestoLabel",
         "Город  (1,8; 1)"},
        {"Button4", ScriptedSelections::AcceptRow(Dialog::Experience, 0), "ExpLabel",
         "Возраст до 22-х лет включительно, стаж до 2-х лет включительно  (1,3)"},
        {"Button5", ScriptedSelections::AcceptRow(Dialog::Power, 0), "PowerLabel",
         "До 50 л.с. включительно  (0,5)"},
        {"Button6", ScriptedSelections::AcceptRow(Dialog::Period, 0), "PeriodLabel",
         "3 месяца  (0,4)"},
        {"Button7", ScriptedSelections::AcceptRow(Dialog::Term, 0), "SrokLabel", "15 дней  (0,2)"},
    };
    for (const Row& row : rows) {
        for (const auto& [gesture, name] :
             {std::pair{Gesture::Mouse, "mouse"}, std::pair{Gesture::Space, "space"},
              std::pair{Gesture::Enter, "enter"}}) {
            QTest::addRow("%s by %s", row.button, name)
                << QString::fromLatin1(row.button) << gesture << row.answer
                << QString::fromLatin1(row.label) << U(row.labelText);
        }
    }
}

void TestWindowBindings::buttonReachesItsHandler()
{
    QFETCH(QString, button);
    QFETCH(Gesture, gesture);
    QFETCH(ScriptedSelections::Answer, answer);
    QFETCH(QString, label);
    QFETCH(QString, labelText);

    // A passenger car first, so that the power button is not refused.
    selections_->Expect(ScriptedSelections::AcceptRow(Dialog::VehicleType, 2));
    window_->Controller().Button1Click();
    // Counted after the preparing choice, so that only the dialog opened by the gesture is
    // measured below.
    const std::size_t before = selections_->Opened().size();

    // The answer must be queued before the press, because the dialog is opened and answered while
    // the press is being handled.
    selections_->Expect(answer);
    Press(window_->findChild<QPushButton*>(button), gesture);

    // Exactly one more dialog: a gesture that reached no handler would leave the count at before,
    // one handled twice would give before + 2.
    QCOMPARE(selections_->Opened().size(), before + 1);
    QCOMPARE(selections_->Opened().back(), answer.Of);
    QVERIFY(!selections_->HasPending());
    // In the Button1 row the preparation chose row 2 and the gesture chooses row 1, so the text
    // left by the preparation cannot satisfy this check.
    QCOMPARE(window_->findChild<QLabel*>(label)->text(), labelText);
}

// A new window stands on item 4, class 3. One Down leads to item 5; the wheel rows run to both
// ends of the list.
void TestWindowBindings::classListPickReachesKbmBoxChange_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("byMouse");
    // The class list's items are the classes of the bonus-malus table, in its order.
    QTest::newRow("class 4 by the Down key") << 5 << false;
    QTest::newRow("class M by the mouse wheel") << 0 << true;
    QTest::newRow("class 13 by the mouse wheel") << 14 << true;
}

void TestWindowBindings::classListPickReachesKbmBoxChange()
{
    QFETCH(int, item);
    QFETCH(bool, byMouse);
    window_->Itogo->setText(Marker);

    QComboBox* box = window_->KbmBox;
    if (byMouse) {
        // The wheel over the closed list, one notch a class.
        const int notches = item - box->currentIndex();
        const QPoint inside(box->width() / 2, box->height() / 2);
        // Class M gives 0 - 4 = -4, four events of +120 upwards; class 13 gives 14 - 4 = 10, ten
        // events of -120 downwards. The count is fixed before the loop because currentIndex moves
        // with each event.
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent wheel(inside, box->mapToGlobal(inside), QPoint(),
                              QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        }
    } else {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
    }

    QCOMPARE(box->currentIndex(), item);
    // The list index is used directly as the table index, so the list and the table must keep the
    // same order.
    QCOMPARE(window_->Controller().State().Kbm, KbmTable[static_cast<std::size_t>(item)]);
    QCOMPARE(window_->Itogo->text(), QStringLiteral("     0,00"));
}

// QComboBox tells a choice by the user apart from a change by the program, and only the first may
// reach the controller.
void TestWindowBindings::classSelectedByCodeRunsNoHandler()
{
    window_->Itogo->setText(Marker);
    window_->KbmBox->setCurrentIndex(0);
    // The list now shows item 0 while the state keeps the coefficient of class 3: the two differ
    // here by intent.
    QCOMPARE(window_->Controller().State().Kbm, 1.0);
    QCOMPARE(window_->Itogo->text(), Marker);

    // The controller's own selection (the reset of a new calculation) runs none either:
    // the class chosen by the user is dropped with the state.
    window_->KbmBox->setFocus();
    QTest::keyClick(window_->KbmBox, Qt::Key_Down);  // from class M to class 0
    QCOMPARE(window_->Controller().State().Kbm, 2.3);
    window_->Controller().FormCreate();
    QCOMPARE(window_->KbmBox->currentIndex(), 4);
    QCOMPARE(window_->Controller().State().Kbm, 1.0);
}

void TestWindowBindings::boxChangedByAHandlerRunsItsHandlerNested()
{
    // NoLimit has to be checked first, otherwise JurLico would have nothing to uncheck and no
    // nested handler would run.
    QTest::mouseClick(window_->NoLimit, Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(window_->Controller().State().Ko, 1.5);
    // JurLicoClick unchecks NoLimit; NoLimitClick, nested, sets Ko back to 1.
    QTest::mouseClick(window_->JurLico, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(!window_->NoLimit->isChecked());
    QVERIFY(!window_->NoLimit->isEnabled());
    QCOMPARE(window_->Controller().State().Ko, 1.0);
    // A disabled box takes no click.
    QTest::mouseClick(window_->NoLimit, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(!window_->NoLimit->isChecked());
}

void TestWindowBindings::checkBoxAdapterKeepsTheEventRule()
{
    // The variable name must equal the column name set up by AddCheckBoxRuleRows, since QFETCH
    // looks the column up by it.
    QFETCH(support::CheckBoxRuleCase, rule);
    QtUnderTest box;
    support::CheckEventRule(box, rule);
}

void TestWindowBindings::checkBoxAdapterRunsHandlersNested()
{
    QtUnderTest outer;
    QtUnderTest inner;
    support::CheckNestedRun(outer, inner);
}

void TestWindowBindings::classListAdapterReportsOnlyUserPicks()
{
    QComboBox box;
    box.addItems({"a", "b", "c"});
    QtClassList adapter(box);
    int picks = 0;
    adapter.OnUserPick([&] { ++picks; });

    adapter.Select(2);
    QCOMPARE(adapter.SelectedIndex(), 2);
    // Also puts the list back to its first item. From item 2, the last of three, the Down key
    // below would have nowhere to go and no pick would be reported.
    box.setCurrentIndex(0);
    QCOMPARE(picks, 0);

    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(picks, 1);
    QCOMPARE(adapter.SelectedIndex(), 1);
}

void TestWindowBindings::labelAdapterWritesUtf8AndFits()
{
    QLabel fixed;
    // Too narrow for the text on purpose: without FitText the adapter must leave the size alone.
    fixed.setGeometry(0, 0, 50, 20);
    QtLabel fixedAdapter(fixed);
    fixedAdapter.SetText("Легковые <b>автомобили</b>");
    // The tags come back from text() unchanged, so the adapter neither strips nor escapes markup.
    QCOMPARE(fixed.text(), U("Легковые <b>автомобили</b>"));
    QCOMPARE(fixed.size(), QSize(50, 20));

    QLabel fitting;
    fitting.setTextFormat(Qt::PlainText);
    // Starts only 5 pixels wide, so the first text must widen it, while height and position have
    // to stay.
    fitting.setGeometry(10, 10, 5, 24);
    QtLabel fittingAdapter(fitting, QtLabel::Sizing::FitText);
    fittingAdapter.SetText("  4633,20");
    // Kept for the comparison after the shorter text "0" is written.
    const int wide = fitting.width();
    // Fitted to the pixel: the advance is rounded, the label's width is whole.
    QVERIFY(qAbs(wide - QFontMetrics(fitting.font()).horizontalAdvance(QStringLiteral("  4633,20")))
            <= 1);
    QCOMPARE(fitting.height(), 24);
    fittingAdapter.SetText("0");
    QVERIFY(fitting.width() < wide);  // shrinks back too
    QCOMPARE(fitting.pos(), QPoint(10, 10));
}

UITEST_MAIN(TestWindowBindings)
#include "test_window_bindings.moc"
