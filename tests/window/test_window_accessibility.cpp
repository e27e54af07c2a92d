// SPDX-License-Identifier: MIT
// What assistive technology is told of the main window, read through the
// QAccessible interfaces a screen reader's bridge reads: the window's role and
// children, the class list's label, the choices' names and descriptions, the
// premium's name; and the territory filter's name. The events that carry the
// changes need an active bridge: tests/desktop/test_accessibility.cpp.

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/uSelCity.h"
#include "fakes/scripted_selections.h"
#include "support/scripted_window.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

using Dialog = ScriptedSelections::Dialog;
using support::U;

QAccessibleInterface* Of(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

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
    QAccessibleInterface* iface = Of(window);
    QList<QObject*> children;
    for (int i = 0; i < iface->childCount(); ++i)
        children.append(iface->child(i)->object());
    return children;
}

}  // namespace

Q_DECLARE_METATYPE(ScriptedSelections::Answer)

class TestWindowAccessibility : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { support::UseRussianLocale(); }
    void init() { MakeWindow(); }
    void cleanup() { DropWindow(); }

    void windowIsAWindow();
    void blankWarningsLeftOut();
    void classListLabelledByItsLabel();
    void choicesNamedAndDescribed_data();
    void choicesNamedAndDescribed();
    void premiumNamedWithoutPadding();
    void territoryFilterNamed();
};

void TestWindowAccessibility::windowIsAWindow()
{
    QCOMPARE(Of(window_.get())->role(), QAccessible::Window);
    QCOMPARE(Name(window_.get()), U("Расчет тарифа по ОСАГО (2006г.)"));
}

void TestWindowAccessibility::blankWarningsLeftOut()
{
    const QList<QObject*> children = ChildrenOf(window_.get());
    QVERIFY(!children.contains(window_->Warnings));
    QCOMPARE(Of(window_.get())->indexOfChild(Of(window_->Warnings)), -1);
    // Everything else is there, in its order, each found again by its index.
    QList<QObject*> expected;
    for (QObject* o : window_->children())
        if (o->isWidgetType() && o != window_->Warnings)
            expected.append(o);
    QCOMPARE(children, expected);
    for (int i = 0; i < children.size(); ++i)
        QCOMPARE(Of(window_.get())->indexOfChild(Of(children[i])), i);
    QCOMPARE(Of(window_.get())->child(static_cast<int>(children.size())), nullptr);
    // Left out only while it shows nothing: the other blank-looking labels,
    // the empty choices, have names.
    window_->Warnings->setText(QStringLiteral("!"));
    QVERIFY(ChildrenOf(window_.get()).contains(window_->Warnings));
}

void TestWindowAccessibility::classListLabelledByItsLabel()
{
    QCOMPARE(window_->TSClassLabel->buddy(), window_->KbmBox);
    // Qt's Label relation: the first of each pair labels the list.
    const auto labelled = Of(window_->KbmBox)->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), window_->TSClassLabel);
    QCOMPARE(labelled.first().first->text(QAccessible::Name), U("Класс по выплатам для ТС:"));
}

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
    auto* press = window_->findChild<QPushButton*>(button);
    auto* shows = window_->findChild<QLabel*>(label);
    QVERIFY(press && shows);

    // Named while empty; nothing chosen, nothing described.
    QCOMPARE(Name(shows), name);
    QCOMPARE(Description(press), QString());
    QCOMPARE(Description(shows), QString());

    // The power is asked only of a passenger car.
    selections_->Expect(ScriptedSelections::AcceptRow(Dialog::VehicleType, 2));
    window_->Button1->click();
    selections_->Expect(answer);
    press->click();
    QVERIFY(!shows->text().isEmpty());
    QCOMPARE(Description(press), shows->text());
    QCOMPARE(Description(shows), shows->text());
    QCOMPARE(Name(shows), name);

    // "Новый расчет" empties the label, and the descriptions follow.
    window_->Button2->click();
    QCOMPARE(shows->text(), QString());
    QCOMPARE(Description(press), QString());
    QCOMPARE(Description(shows), QString());
}

void TestWindowAccessibility::premiumNamedWithoutPadding()
{
    QCOMPARE(Name(window_->Itogo), QStringLiteral("0"));
    CalculateWorkedPremium();
    QCOMPARE(window_->Itogo->text(), QStringLiteral("  4633,20"));
    QCOMPARE(Name(window_->Itogo), U("4633,20"));
    window_->Button2->click();
    QCOMPARE(window_->Itogo->text(), QStringLiteral("     0,00"));
    QCOMPARE(Name(window_->Itogo), U("0,00"));
}

void TestWindowAccessibility::territoryFilterNamed()
{
    const QTemporaryDir dir;
    TfrmSelCity dialog(std::filesystem::path(dir.path().toStdString()) / "none.dat");
    QCOMPARE(Name(dialog.Filter), U("Фильтр по названию"));
    QCOMPARE(Of(dialog.Filter)->role(), QAccessible::EditableText);
}

UITEST_MAIN(TestWindowAccessibility)
#include "test_window_accessibility.moc"
