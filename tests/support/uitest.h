// SPDX-License-Identifier: MIT
#pragma once

// Driving real modal dialogs from QtTest on the offscreen platform.
//
//   uitest::WhenModalOpen([&](QWidget* dialog) {
//       QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
//   });
//   QVERIFY(SelectPower(caption, km));   // exec() runs the step above, then returns
//
// A ModalWatchdog member in the test class fails the test and closes a modal
// dialog that stays open, so a gesture that wrongly leaves it open cannot hang
// the run. Link osago_test_support; start the test with UITEST_MAIN(TestClass).

#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QTest>

#include <chrono>
#include <functional>

class QTimer;

namespace uitest {

// Runs `drive` once the next application-modal window is shown and active,
// from a timer inside its exec(). Arm it right before the call that opens the
// dialog; an armed step that finds no dialog before its test function ends is
// dropped with a warning, never run in a later test. When the test has failed
// and the dialog is still open after `drive`, the dialog is rejected, so that
// exec() returns and the failure is reported. An exception from `drive` passes
// on through exec() to the code that opened the dialog.
void WhenModalOpen(std::function<void(QWidget* dialog)> drive);

// Ends a modal window as its close box would (QDialog::reject for a dialog).
void CloseModal(QWidget* dialog);

// While it lives, fails the running test and closes any modal window that has
// been open longer than `limit`.
class ModalWatchdog {
public:
    explicit ModalWatchdog(std::chrono::milliseconds limit = std::chrono::seconds(20));
    ~ModalWatchdog();
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    void Poll();

    std::chrono::milliseconds limit_;
    QTimer* poll_;
    QPointer<QWidget> watched_;
    std::chrono::steady_clock::time_point since_;
};

// A user's double click at `pos` of `widget` (a view's viewport, say): a click,
// then QTest::mouseDClick and the closing release. QTest::mouseDClick alone
// sends only the double-click event, without the first press that selects.
void DoubleClick(QWidget* widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types `text` into `widget` one key press and release per character, each
// carrying its character, so any letter (Cyrillic too) can be typed;
// QTest::keyClicks takes Latin-1 only.
void TypeText(QWidget* widget, const QString& text);

// Makes offscreen the platform unless QT_QPA_PLATFORM names one; call before
// the QApplication is made.
void UseOffscreenPlatform();

// The main of a widget test: the offscreen platform unless QT_QPA_PLATFORM names
// one, an application object of class App at 96 dpi, then the test functions of
// TestObject. `mainSource` is the test's file (for QFINDTESTDATA).
template <class App, class TestObject> int RunTests(int argc, char** argv, const char* mainSource)
{
    UseOffscreenPlatform();
    App app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
#ifdef QT_TESTCASE_BUILDDIR
    QTest::setMainSourcePath(mainSource, QT_TESTCASE_BUILDDIR);
#else
    QTest::setMainSourcePath(mainSource);
#endif
    return QTest::qExec(&test, argc, argv);
}

}  // namespace uitest

// QTEST_MAIN for widget tests, on the offscreen platform also when run by hand;
// UITEST_MAIN_WITH names the application class (the program's own, say).
#define UITEST_MAIN_WITH(App, TestObject)                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        return uitest::RunTests<App, TestObject>(argc, argv, __FILE__);                            \
    }
#define UITEST_MAIN(TestObject) UITEST_MAIN_WITH(QApplication, TestObject)
