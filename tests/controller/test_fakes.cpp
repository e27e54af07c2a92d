#include <QtTest>

#include <string>
#include <vector>

#include "fakes/fake_check_box.h"
#include "fakes/fake_class_list.h"

// The fakes stand in for the toolkit's controls, so they must keep the event rule
// exactly: a check box handler runs nested on every change and on no non-change.
class TestFakes : public QObject {
    Q_OBJECT

private slots:
    void handlerRunsOnEveryChangeOnly_data();
    void handlerRunsOnEveryChangeOnly();
    void handlerSeesTheNewStateAndRunsNested();
    void clickIsIgnoredWhileDisabled();
    void classListRunsHandlerOnlyOnUserPick();
    void classListRefusesItemsItDoesNotHave();
};

void TestFakes::handlerRunsOnEveryChangeOnly_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("initial");
    QTest::addColumn<bool>("target");
    QTest::addColumn<int>("runs");

    QTest::newRow("check an unchecked box") << true << false << true << 1;
    QTest::newRow("uncheck a checked box") << true << true << false << 1;
    QTest::newRow("check a checked box") << true << true << true << 0;
    QTest::newRow("uncheck an unchecked box") << true << false << false << 0;
    QTest::newRow("disabled box, checked from code") << false << false << true << 1;
    QTest::newRow("disabled box, unchecked from code") << false << true << false << 1;
    QTest::newRow("disabled box, set to its state") << false << true << true << 0;
}

void TestFakes::handlerRunsOnEveryChangeOnly()
{
    QFETCH(bool, enabled);
    QFETCH(bool, initial);
    QFETCH(bool, target);
    QFETCH(int, runs);

    FakeCheckBox box("Box");
    box.SetChecked(initial);
    box.SetEnabled(enabled);
    int count = 0;
    box.OnToggled([&] { ++count; });

    box.SetChecked(target);
    QCOMPARE(count, runs);
    QCOMPARE(box.Checked(), target);
    box.SetEnabled(!enabled);
    box.SetEnabled(enabled);
    QCOMPARE(count, runs);  // enabling and disabling run nothing
}

void TestFakes::handlerSeesTheNewStateAndRunsNested()
{
    FakeCheckBox outer("Outer");
    FakeCheckBox inner("Inner");
    std::vector<std::string> order;
    inner.OnToggled([&] { order.push_back(inner.Checked() ? "inner on" : "inner off"); });
    outer.OnToggled([&] {
        order.push_back(outer.Checked() ? "outer on" : "outer off");
        inner.SetChecked(outer.Checked());
        order.push_back("outer done");
    });

    outer.SetChecked(true);
    const std::vector<std::string> expected{"outer on", "inner on", "outer done"};
    QCOMPARE(order, expected);
}

void TestFakes::clickIsIgnoredWhileDisabled()
{
    FakeCheckBox box("Box", false);
    int count = 0;
    box.OnToggled([&] { ++count; });
    QVERIFY(!box.Click());
    QVERIFY(!box.Checked());
    QCOMPARE(count, 0);

    box.SetEnabled(true);
    QVERIFY(box.Click());
    QVERIFY(box.Checked());
    QVERIFY(box.Click());
    QVERIFY(!box.Checked());
    QCOMPARE(count, 2);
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
