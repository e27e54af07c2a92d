// SPDX-License-Identifier: MIT
// What assistive technology is told of the main window, read through the
// QAccessible interfaces a screen reader's bridge reads: the window's role and
// children, the class list's label, the choices' names and descriptions, the
// buttons' names, the premium's name, label and place in the Tab order; and the
// territory filter's name. The events that carry the
// changes need an active bridge: tests/desktop/test_accessibility.cpp.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/uSelBase.h"
#include "dialogs/uSelCity.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"
#include "fakes/scripted_selections.h"
#include "support/scripted_window.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

using Dialog = ScriptedSelections::Dialog;
using support::U;

// The interface belongs to Qt's accessibility cache, so callers must not delete it. They also use
// the result unchecked, which requires an object that exists and has an interface.
QAccessibleInterface* Of(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Gives the text a screen reader would speak as the name, which may differ from the text drawn on
// the control.
QString Name(QObject* object)
{
    return Of(object)->text(QAccessible::Name);
}

QString Description(QObject* object)
{
    return Of(object)->text(QAccessible::Description);
}

// The objects behind the children the window tells of, in its order.
QList<QObject*> ChildrenOf(QWidget* window)
{
    // Goes through childCount() and child(i) rather than QObject::children(), so the list holds
    // what the window reports, with its omissions and in its order.
    QAccessibleInterface* iface = Of(window);
    QList<QObject*> children;
    for (int i = 0; i < iface->childCount(); ++i)
        children.append(iface->child(i)->object());
    return children;
}

}  // namespace

// Qt Test stores column values in QVariant, so types of the project's own must be declared before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(ScriptedSelections::Answer)
Q_DECLARE_METATYPE(std::shared_ptr<QWidget>)

class TestWindowAccessibility : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { support::UseRussianLocale(); }
    // Qt Test calls init and cleanup around each test function and each data row, so a warning set
    // or a choice made in one does not reach the next.
    void init() { MakeWindow(); }
    void cleanup() { DropWindow(); }

    void windowIsAWindow();
    void blankWarningsLeftOut();
    void classListLabelledByItsLabel();
    void choicesNamedAndDescribed_data();
    void choicesNamedAndDescribed();
    void buttonsHeardWithoutArrows_data();
    void buttonsHeardWithoutArrows();
    void premiumNamedWithUnitAndLabelled();
    void premiumReachedLastByTab();
    void premiumShowsFocusFrameOnlyWhenFocused();
    void premiumCopiedWhileFocused();
    void territoryFilterNamed();
    void listDialogsHeardAsListsOfRows_data();
    void listDialogsHeardAsListsOfRows();
};

void TestWindowAccessibility::windowIsAWindow()
{
    QCOMPARE(Of(window_.get())->role(), QAccessible::Window);
    QCOMPARE(Name(window_.get()), U("Расчет тарифа по ОСАГО (2006г.)"));
}

void TestWindowAccessibility::blankWarningsLeftOut()
{
    // Taken while Warnings still has no text, the state in which it is to be left out.
    const QList<QObject*> children = ChildrenOf(window_.get());
    QVERIFY(!children.contains(window_->Warnings));
    // -1 is the answer for what is no child; child() and indexOfChild() have to agree on the
    // omission, or a reader going from one to the other would lose its place.
    QCOMPARE(Of(window_.get())->indexOfChild(Of(window_->Warnings)), -1);
    // Everything else is there, in its order, each found again by its index.
    QList<QObject*> expected;
    // children() also holds objects that are no widgets, such as layouts; these are filtered out,
    // as is Warnings, and creation order is kept.
    for (QObject* o : window_->children())
        if (o->isWidgetType() && o != window_->Warnings)
            expected.append(o);
    QCOMPARE(children, expected);
    for (int i = 0; i < children.size(); ++i)
        QCOMPARE(Of(window_.get())->indexOfChild(Of(children[i])), i);
    // The index one past the last child must give null, not the omitted label.
    QCOMPARE(Of(window_.get())->child(static_cast<int>(children.size())), nullptr);
    // Left out only while it shows nothing: the other blank-looking labels,
    // the empty choices, have names.
    window_->Warnings->setText(QStringLiteral("!"));
    // The children are asked for anew, since the list taken above is a copy and would not show the
    // change.
    QVERIFY(ChildrenOf(window_.get()).contains(window_->Warnings));
}

void TestWindowAccessibility::classListLabelledByItsLabel()
{
    // Qt derives the Label relation from the buddy, so without it the list would have no label to
    // announce.
    QCOMPARE(window_->TSClassLabel->buddy(), window_->KbmBox);
    // Qt's Label relation: the first of each pair labels the list.
    const auto labelled = Of(window_->KbmBox)->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), window_->TSClassLabel);
    QCOMPARE(labelled.first().first->text(QAccessible::Name), U("Класс по выплатам для ТС:"));
}

// Each row names a button, the label that shows its choice, the label's expected accessible name,
// and the scripted answer given in place of a dialog. The name is the button's caption without the
// arrow, and stays the same whatever is chosen.
void TestWindowAccessibility::choicesNamedAndDescribed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScriptedSelections::Answer>("answer");
    // clang-format off
    QTest::newRow("vehicle") << "Button1" << "BaseLabel" << U("Тип ТС")
        << ScriptedSelections::AcceptRow(Dialog::VehicleType, 2);
    QTest::newRow("territory") << "Button3" << "MestoLabel" << U("Нас. пункт (Kt)")
        << ScriptedSelections::AcceptTerritory("Москва", 1.8, 1.5);
    QTest::newRow("experience") << "Button4" << "ExpLabel" << U("Стаж и опыт (Kvs)")
        << ScriptedSelections::AcceptRow(Dialog::Experience, 0);
    QTest::newRow("power") << "Button5" << "PowerLabel" << U("Мощность (Km)")
        << ScriptedSelections::AcceptRow(Dialog::Power, 2);
    QTest::newRow("period") << "Button6" << "PeriodLabel" << U("Период (Ks)")
        << ScriptedSelections::AcceptRow(Dialog::Period, 7);
    QTest::newRow("term") << "Button7" << "SrokLabel" << U("Срок (Kp)")
        << ScriptedSelections::AcceptRow(Dialog::Term, 3);
    // clang-format on
}

void TestWindowAccessibility::choicesNamedAndDescribed()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(ScriptedSelections::Answer, answer);
    // Found by object name, so the names in the table must match those set in the window; the
    // check below stops the test if one does not.
    auto* press = window_->findChild<QPushButton*>(button);
    auto* shows = window_->findChild<QLabel*>(label);
    QVERIFY(press && shows);

    // Named while empty; nothing chosen, nothing described.
    QCOMPARE(Name(shows), name);
    QCOMPARE(Description(press), QString());
    QCOMPARE(Description(shows), QString());

    // The power is asked only of a passenger car.
    selections_->Expect(ScriptedSelections::AcceptRow(Dialog::VehicleType, 2));
    // The vehicle type is chosen first in each data row, so the "vehicle" row makes the same
    // choice twice. An answer is queued before the click that uses it, because the click asks for
    // the selection at once.
    window_->Button1->click();
    selections_->Expect(answer);
    press->click();
    // Guards the comparisons that follow: with an empty label they would hold without any
    // description having been set.
    QVERIFY(!shows->text().isEmpty());
    QCOMPARE(Description(press), shows->text());
    QCOMPARE(Description(shows), shows->text());
    QCOMPARE(Name(shows), name);

    // "Новый расчет" empties the label, and the descriptions follow.
    window_->Button2->click();
    // Button2 must clear the descriptions together with the text, or a screen reader would go on
    // announcing a choice no longer in force.
    QCOMPARE(shows->text(), QString());
    QCOMPARE(Description(press), QString());
    QCOMPARE(Description(shows), QString());
}

// The captions cover an arrow after a space, an arrow directly after the bracket (Button5) and no
// arrow at all (Button2), where name and caption are equal.
void TestWindowAccessibility::buttonsHeardWithoutArrows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("Button1") << "Button1" << U("Тип ТС -->") << U("Тип ТС");
    QTest::newRow("Button2") << "Button2" << U("Новый расчет") << U("Новый расчет");
    QTest::newRow("Button3") << "Button3" << U("Нас. пункт (Kt) -->") << U("Нас. пункт (Kt)");
    QTest::newRow("Button4") << "Button4" << U("Стаж и опыт (Kvs) -->") << U("Стаж и опыт (Kvs)");
    QTest::newRow("Button5") << "Button5" << U("Мощность (Km)-->") << U("Мощность (Km)");
    QTest::newRow("Button6") << "Button6" << U("Период (Ks) -->") << U("Период (Ks)");
    QTest::newRow("Button7") << "Button7" << U("Срок (Kp) -->") << U("Срок (Kp)");
}

void TestWindowAccessibility::buttonsHeardWithoutArrows()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    auto* press = window_->findChild<QPushButton*>(button);
    QVERIFY(press);
    // The caption drawn keeps its arrow.
    QCOMPARE(press->text(), caption);
    // The name is compared apart from the caption, so the arrow must be dropped only for the
    // reader and not from the button itself.
    QCOMPARE(Name(press), name);
    QCOMPARE(Of(press)->role(), QAccessible::Button);
}

void TestWindowAccessibility::premiumNamedWithUnitAndLabelled()
{
    // Before any calculation the name says "0", while after a reset it says "0,00": the two states
    // are told apart on purpose in these checks.
    QCOMPARE(Name(window_->Itogo), U("0 руб."));
    CalculateWorkedPremium();
    // The text is padded with spaces to nine characters, "  4633,20" and "     0,00" alike. The
    // name drops the padding and adds the unit.
    QCOMPARE(window_->Itogo->text(), QStringLiteral("  4633,20"));
    QCOMPARE(Name(window_->Itogo), U("4633,20 руб."));
    window_->Button2->click();
    QCOMPARE(window_->Itogo->text(), QStringLiteral("     0,00"));
    QCOMPARE(Name(window_->Itogo), U("0,00 руб."));
    // «Тариф:» labels it, and it is a label, nothing that could be edited.
    const auto labelled = Of(window_->Itogo)->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), window_->Label1);
    QCOMPARE(labelled.first().first->text(QAccessible::Name), U("Тариф:"));
    QCOMPARE(Of(window_->Itogo)->role(), QAccessible::StaticText);
    // Focusable although it is static text: without this the Tab key could not bring a screen
    // reader to the premium.
    QVERIFY(Of(window_->Itogo)->state().focusable);
}

void TestWindowAccessibility::premiumReachedLastByTab()
{
    window_->show();
    // Focus is given only in an active window; until then focusWidget() would not be Button1.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), window_->Button1);
    // Back from the first stop to the last, on to the first again.
    QTest::keyClick(window_->Button1, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), window_->Itogo);
    QVERIFY(Of(window_->Itogo)->state().focused);
    // Tab on the last stop wraps to the first, which proves that no other control comes after the
    // premium.
    QTest::keyClick(window_->Itogo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->Button1);
    // The same step back sent as Tab with Shift, the other form in which the key can arrive; both
    // must lead to the premium.
    QTest::keyClick(window_->Button1, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), window_->Itogo);
}

void TestWindowAccessibility::premiumShowsFocusFrameOnlyWhenFocused()
{
    CalculateWorkedPremium();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Taken while Button1 has the focus, so this picture already includes whatever the style draws
    // for a focused button.
    const QImage before = window_->grab().toImage();
    // By the keyboard, after which the styles draw their focus frames.
    QTest::keyClick(window_->Button1, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), window_->Itogo);
    const QImage focused = window_->grab().toImage();
    // Something is drawn on the premium; besides, only Button1 changes, which
    // gave up the focus.
    const QRect premium = window_->Itogo->geometry();
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != focused.pixel(x, y)) {
                // A changed pixel anywhere else fails at once and reports its position, so a frame
                // reaching past the premium's box is caught.
                QVERIFY2(premium.contains(x, y) || window_->Button1->geometry().contains(x, y),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                // Only the premium's pixels are counted. Button1 changes too when it loses the
                // focus, and counting it would let the test pass with no frame on the premium.
                changed += premium.contains(x, y) ? 1 : 0;
            }
    QVERIFY(changed > 0);
    QTest::keyClick(window_->Itogo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->Button1);
    // With the focus back on Button1 the picture must equal the first one pixel for pixel: no
    // trace of the frame may remain.
    QCOMPARE(window_->grab().toImage(), before);
}

void TestWindowAccessibility::premiumCopiedWhileFocused()
{
    CalculateWorkedPremium();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Emptied first, so that text left from elsewhere cannot pass for the copied premium.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window_->Button1, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), window_->Itogo);
    // The platform's own shortcut for copying is sent, so the test does not depend on a fixed key
    // combination.
    QTest::keySequence(window_->Itogo, QKeySequence::Copy);
    // What is copied is the bare number: neither the padding of the text drawn nor the unit of the
    // accessible name.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4633,20"));
}

void TestWindowAccessibility::territoryFilterNamed()
{
    const QTemporaryDir dir;
    // none.dat does not exist in the new folder; the filter must have its name even when no
    // territories could be read.
    TfrmSelCity dialog(std::filesystem::path(dir.path().toStdString()) / "none.dat");
    QCOMPARE(Name(dialog.Filter), U("Фильтр по названию"));
    QCOMPARE(Of(dialog.Filter)->role(), QAccessible::EditableText);
}

// The dialogs are held by shared_ptr because column values are copied and a QWidget cannot be. A
// row's expected text is its cells joined by a comma and a space: "- физических лиц", "1980,00"
// and "0,495" give one string, in which the other commas are decimal ones.
void TestWindowAccessibility::listDialogsHeardAsListsOfRows_data()
{
    QTest::addColumn<std::shared_ptr<QWidget>>("dialog");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("defaultRow");
    QTest::addColumn<QString>("heard");
    // clang-format off
    QTest::newRow("vehicle") << std::shared_ptr<QWidget>(new TfrmSelbase) << 17 << 2
        << U("- физических лиц, 1980,00, 0,495");
    QTest::newRow("experience") << std::shared_ptr<QWidget>(new TfrmSelExp) << 4 << 3
        << U("Возраст от 22-х лет и старше, стаж свыше 2-х лет, 1");
    QTest::newRow("power") << std::shared_ptr<QWidget>(new TfrmSelPower) << 6 << 2
        << U("Свыше 70 до 100 л.с. включительно, 1");
    QTest::newRow("period") << std::shared_ptr<QWidget>(new TfrmSelPeriod) << 8 << 7
        << U("более 9-ти месяцев, 1");
    QTest::newRow("term") << std::shared_ptr<QWidget>(new TfrmSelSrok) << 12 << 11
        << U("10 месяцев и более, 1");
    // clang-format on
}

void TestWindowAccessibility::listDialogsHeardAsListsOfRows()
{
    QFETCH(std::shared_ptr<QWidget>, dialog);
    QFETCH(int, rows);
    QFETCH(int, defaultRow);
    QFETCH(QString, heard);
    dialog->show();
    // The check of the focused state at the end needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* list = dialog->findChild<QTableView*>(QStringLiteral("SelList"));
    QAccessibleInterface* iface = Of(list);
    // Named after the dialog, its children the rows, each heard whole.
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->text(QAccessible::Name), dialog->windowTitle());
    // Children are rows and not cells: the vehicle list, for one, reports 17 however many columns
    // it has.
    QCOMPARE(iface->childCount(), rows);
    QAccessibleInterface* row = iface->child(defaultRow);
    QVERIFY(row && row->isValid());
    QCOMPARE(row->role(), QAccessible::ListItem);
    QCOMPARE(row->text(QAccessible::Name), heard);
    // Parent and index must lead back to where the row came from, so that a reader can move up
    // from a row and on to its neighbours.
    QCOMPARE(row->parent(), iface);
    QCOMPARE(iface->indexOfChild(row), defaultRow);
    QCOMPARE(iface->child(defaultRow), row);  // the same object each time
    QVERIFY(row->state().selected);
    // Row 0 serves as the unselected one; this holds because the default rows in the table are 2,
    // 3, 2, 7 and 11.
    QVERIFY(!iface->child(0)->state().selected);
    // Valid indexes run from 0 to rows - 1, so the count itself must give null.
    QCOMPARE(iface->child(rows), nullptr);
    // The row under a point of it; the one with the focus, where the keys go.
    QCOMPARE(iface->childAt(row->rect().center().x(), row->rect().center().y()), row);
    // The current row is read from the view rather than taken to be the default row, since focus
    // follows the current index and selection is a separate state.
    const int current = list->currentIndex().row();
    QCOMPARE(iface->focusChild(), iface->child(current));
    QVERIFY(iface->child(current)->state().focused);
}

UITEST_MAIN(TestWindowAccessibility)
#include "test_window_accessibility.moc"
