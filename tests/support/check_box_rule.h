// SPDX-License-Identifier: MIT
#pragma once

// The event rule of a check box as one table, run against every implementation
// of CheckBox (the fake of the tools and the Qt binding of the window): the
// handler runs at once whenever the checked state changes, nested inside
// SetChecked, also when set from code and while disabled, never for the state
// the box already has; enabling and disabling run nothing; a user's click
// toggles an enabled box and is not taken by a disabled one.
//
//   void eventRule_data() { support::AddCheckBoxRuleRows(); }
//   void eventRule() { QFETCH(support::CheckBoxRuleCase, rule); MyBox box; support::CheckEventRule(box, rule); }

#include <QMetaType>
#include <QTest>

#include <string>
#include <vector>

#include "controller/controls.h"
#include "support/line_difference.h"

namespace support {

// One check box of the implementation under test, enabled and unchecked when made.
class CheckBoxUnderTest {
public:
    virtual ~CheckBoxUnderTest() = default;
    virtual CheckBox& Box() = 0;
    // A user's click on the box, as the toolkit (or the script) delivers it.
    virtual void Click() = 0;
};

enum class BoxStep { Check, Uncheck, Enable, Disable, Click };

struct CheckBoxRuleCase {
    std::vector<BoxStep> setUp;  // before the handler is registered
    std::vector<BoxStep> steps;
    std::vector<bool> seen;  // the state the handler saw, one entry a run
    bool checked;            // the state afterwards
};

inline void AddCheckBoxRuleRows()
{
    using S = BoxStep;
    QTest::addColumn<CheckBoxRuleCase>("rule");
    const auto row = [](const char* name, CheckBoxRuleCase rule) { QTest::newRow(name) << rule; };
    row("check an unchecked box", {{}, {S::Check}, {true}, true});
    row("uncheck a checked box", {{S::Check}, {S::Uncheck}, {false}, false});
    row("check a checked box", {{S::Check}, {S::Check}, {}, true});
    row("uncheck an unchecked box", {{}, {S::Uncheck}, {}, false});
    row("disabled box, checked from code", {{S::Disable}, {S::Check}, {true}, true});
    row("disabled box, unchecked from code",
        {{S::Check, S::Disable}, {S::Uncheck}, {false}, false});
    row("disabled box, set to its state", {{S::Check, S::Disable}, {S::Check}, {}, true});
    row("enabling and disabling run nothing", {{S::Check}, {S::Disable, S::Enable}, {}, true});
    row("a click toggles an enabled box", {{}, {S::Click, S::Click}, {true, false}, false});
    row("a disabled box takes no click", {{S::Disable}, {S::Click}, {}, false});
    row("from code, disabled, then a click",
        {{},
         {S::Uncheck, S::Check, S::Disable, S::Uncheck, S::Uncheck, S::Enable, S::Click},
         {true, false, true},
         true});
}

inline void Apply(CheckBoxUnderTest& box, BoxStep step)
{
    switch (step) {
    case BoxStep::Check: box.Box().SetChecked(true); break;
    case BoxStep::Uncheck: box.Box().SetChecked(false); break;
    case BoxStep::Enable: box.Box().SetEnabled(true); break;
    case BoxStep::Disable: box.Box().SetEnabled(false); break;
    case BoxStep::Click: box.Click(); break;
    }
}

inline void CheckEventRule(CheckBoxUnderTest& box, const CheckBoxRuleCase& rule)
{
    for (BoxStep step : rule.setUp)
        Apply(box, step);
    std::vector<bool> seen;
    box.Box().OnToggled([&] { seen.push_back(box.Box().Checked()); });
    for (BoxStep step : rule.steps)
        Apply(box, step);
    // Seen without an event loop in between: each run came at once.
    COMPARE_LINES(seen, rule.seen);
    QCOMPARE(box.Box().Checked(), rule.checked);
    // Enabling and disabling afterwards run nothing either.
    const bool enabled = box.Box().Enabled();
    box.Box().SetEnabled(!enabled);
    QCOMPARE(box.Box().Enabled(), !enabled);
    box.Box().SetEnabled(enabled);
    QCOMPARE(box.Box().Enabled(), enabled);
    COMPARE_LINES(seen, rule.seen);
}

// A handler that changes another box: the other box's handler runs nested,
// inside the first handler, and sees the new state.
inline void CheckNestedRun(CheckBoxUnderTest& outer, CheckBoxUnderTest& inner)
{
    std::vector<std::string> order;
    inner.Box().OnToggled(
        [&] { order.push_back(inner.Box().Checked() ? "inner on" : "inner off"); });
    outer.Box().OnToggled([&] {
        order.push_back(outer.Box().Checked() ? "outer on" : "outer off");
        inner.Box().SetChecked(outer.Box().Checked());
        order.push_back("outer done");
    });
    outer.Box().SetChecked(true);
    outer.Box().SetChecked(false);
    const std::vector<std::string> expected{"outer on",  "inner on",  "outer done",
                                            "outer off", "inner off", "outer done"};
    COMPARE_LINES(order, expected);
}

}  // namespace support

Q_DECLARE_METATYPE(support::CheckBoxRuleCase)
