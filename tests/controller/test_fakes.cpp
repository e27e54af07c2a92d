// SPDX-License-Identifier: MIT
#include <QtTest>

#include <string>
#include <vector>

#include "fakes/fake_check_box.h"
#include "fakes/fake_class_list.h"
#include "support/check_box_rule.h"

namespace {

class FakeUnderTest : public support::CheckBoxUnderTest {
public:
    CheckBox& Box() override { return box_; }
    void Click() override { box_.Click(); }

private:
    FakeCheckBox box_{"Box"};
};

}  // namespace

// The fakes stand in for the toolkit's controls, so they must keep the event rule
// exactly, as the window's Qt controls do (the same table runs against those).
class TestFakes : public QObject {
    Q_OBJECT

private slots:
    void checkBoxKeepsTheEventRule_data() { support::AddCheckBoxRuleRows(); }
    void checkBoxKeepsTheEventRule();
    void checkBoxHandlerRunsNested();
    void clickSaysWhetherItWasTaken();
    void classListRunsHandlerOnlyOnUserPick();
    void classListRefusesItemsItDoesNotHave();
};

void TestFakes::checkBoxKeepsTheEventRule()
{
    QFETCH(support::CheckBoxRuleCase, rule);
    FakeUnderTest box;
    support::CheckEventRule(box, rule);
}

void TestFakes::checkBoxHandlerRunsNested()
{
    FakeUnderTest outer;
    FakeUnderTest inner;
    support::CheckNestedRun(outer, inner);
}

void TestFakes::clickSaysWhetherItWasTaken()
{
    FakeCheckBox box("Box", false);
    QVERIFY(!box.Click());
    box.SetEnabled(true);
    QVERIFY(box.Click());
    QVERIFY(box.Checked());
}

void TestFakes::classListRunsHandlerOnlyOnUserPick()
{
    FakeClassList list("List", 15, 4);
    int count = 0;
    list.OnUserPick([&] { ++count; });

    list.Select(0);
    QCOMPARE(list.SelectedIndex(), 0);
    QCOMPARE(count, 0);

    list.Pick(14);
    QCOMPARE(list.SelectedIndex(), 14);
    QCOMPARE(count, 1);
    list.Pick(14);  // a pick of the selected item is still a pick
    QCOMPARE(count, 2);
}

void TestFakes::classListRefusesItemsItDoesNotHave()
{
    FakeClassList list("List", 15, 4);
    int count = 0;
    list.OnUserPick([&] { ++count; });
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.Pick(15));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.Select(-1));
    QCOMPARE(list.SelectedIndex(), 4);
    QCOMPARE(count, 0);
}

QTEST_GUILESS_MAIN(TestFakes)
#include "test_fakes.moc"
