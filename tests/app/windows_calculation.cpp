// SPDX-License-Identifier: MIT
// One whole calculation on the Windows desktop (the windows platform, not
// offscreen), by keyboard alone, through the real window and every dialog,
// started as the program starts: the Russian layout put in force first, the
// decimal separator and the fonts the user's Windows settings give. The
// territory filter is typed through Windows' own keyboard input, key places
// "vjcrdf", and must read «москва». The territories are the shipped ones,
// Towns\city.dat beside this executable. At the end it prints the premium and
// the choices as calc-script's snapshot does, for scripts/windows-test to
// compare with calc-script running windows_calculation.txt on Linux.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>

#include <windows.h>

#include "app/keyboard_layout.h"
#include "app/osago_application.h"
#include "app/startup.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

using support::U;

constexpr int WaitLimit = 20000;  // ms; Wine under load can be slow to hand the focus on

// Presses and releases the keys at these PC scan codes through Windows' input,
// as a keyboard does: the program sees them with their scan codes and with the
// characters the desktop's layout gives them.
void PressKeyPlaces(std::initializer_list<WORD> scanCodes)
{
    for (const WORD code : scanCodes) {
        INPUT keys[2] = {};
        keys[0].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VSC_TO_VK));
        keys[0].ki.wScan = code;
        keys[1] = keys[0];
        keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
    }
}

// Wine activates a window before Qt has given the focus to its widget.
bool WaitForFocus(const std::function<bool(QWidget*)>& wanted)
{
    return QTest::qWaitFor([&] { return wanted(QApplication::focusWidget()); }, WaitLimit);
}

bool WaitForFocusOn(QWidget* widget)
{
    return WaitForFocus([widget](QWidget* focus) { return focus == widget; });
}

// Moves the selection of the list dialog that is open to `row` by arrow keys,
// then accepts it with Enter.
void PickRow(QWidget* dialog, int row)
{
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("SelList"));
    QVERIFY(list);
    QVERIFY(WaitForFocus([list](QWidget* focus) {
        return focus == list || (focus && focus->objectName() == QLatin1String("Filter"));
    }));
    QWidget* focus = QApplication::focusWidget();
    const auto selected = [list] { return list->selectionModel()->selectedRows().value(0).row(); };
    // The arrows move from the current row, which need not be the selected one.
    for (int presses = 0; presses < 40 && selected() != row; ++presses)
        QTest::keyClick(focus, selected() > row ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(selected(), row);
    QTest::keyClick(focus, Qt::Key_Return);
}

void PrintChoice(const char* name, const QLabel* label)
{
    std::printf("%s «%s»\n", name, label->text().toUtf8().constData());
}

}  // namespace

class TestWindowsCalculation : public QObject {
    Q_OBJECT

private slots:
    void userSettings();
    void wholeCalculationByKeyboard();

private:
    // Tabs to `button`, presses it with Enter and drives its dialog; afterwards
    // the focus is back on the button.
    void Choose(QPushButton* button, std::function<void(QWidget*)> drive);
    void TypeTerritory(QWidget* dialog);

    uitest::ModalWatchdog watchdog_{std::chrono::milliseconds(2 * WaitLimit)};
};

void TestWindowsCalculation::userSettings()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    // The user's regional settings, here Russian: the decimal comma.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    TfrmMain window;
    // The design's face where Windows has it, else the nearest sans face.
    const QString family = window.Itogo->font().family();
    QVERIFY2(!family.isEmpty(), qPrintable(family));
    std::printf("font «%s»\n", family.toUtf8().constData());
}

void TestWindowsCalculation::Choose(QPushButton* button, std::function<void(QWidget*)> drive)
{
    for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != button; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    uitest::WhenModalOpen(std::move(drive));
    QTest::keyClick(button, Qt::Key_Return);
    QVERIFY(WaitForFocusOn(button));
}

void TestWindowsCalculation::TypeTerritory(QWidget* dialog)
{
    auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("Filter"));
    QVERIFY(filter);
    QVERIFY(WaitForFocusOn(filter));
    PressKeyPlaces({0x2F, 0x24, 0x2E, 0x13, 0x20, 0x21});  // the keys of "vjcrdf"
    QTRY_COMPARE_WITH_TIMEOUT(filter->text(), U("москва"), WaitLimit);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(filter, Qt::Key_Backspace);
    QCOMPARE(filter->text(), QString());
    // The whole list again, its first row selected.
    PickRow(dialog, 0);
}

void TestWindowsCalculation::wholeCalculationByKeyboard()
{
    TfrmMain window;
    frmMain = &window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window, WaitLimit));
    QVERIFY(WaitForFocusOn(window.Button1));

    Choose(window.Button1, [](QWidget* d) { PickRow(d, 2); });
    Choose(window.Button3, [this](QWidget* d) { TypeTerritory(d); });
    Choose(window.Button4, [](QWidget* d) { PickRow(d, 1); });
    Choose(window.Button5, [](QWidget* d) { PickRow(d, 4); });
    Choose(window.Button6, [](QWidget* d) { PickRow(d, 5); });
    Choose(window.Button7, [](QWidget* d) { PickRow(d, 11); });  // the row it opens on
    for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != window.KbmBox; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.KbmBox);
    QTest::keyClick(window.KbmBox, Qt::Key_Down);
    QTest::keyClick(window.KbmBox, Qt::Key_Down);
    frmMain = nullptr;

    for (const QLabel* label : {window.BaseLabel, window.MestoLabel, window.ExpLabel,
                                window.PowerLabel, window.PeriodLabel, window.SrokLabel})
        QVERIFY2(!label->text().isEmpty(), qPrintable(label->objectName()));
    QVERIFY(window.Itogo->text().contains(QLatin1Char(',')));
    PrintChoice("Itogo", window.Itogo);
    PrintChoice("BaseLabel", window.BaseLabel);
    PrintChoice("MestoLabel", window.MestoLabel);
    PrintChoice("ExpLabel", window.ExpLabel);
    PrintChoice("PowerLabel", window.PowerLabel);
    PrintChoice("PeriodLabel", window.PeriodLabel);
    PrintChoice("SrokLabel", window.SrokLabel);
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    // As the program starts; the offscreen platform the other tests are given
    // in this Wine prefix is not this test's.
    LoadProgramKeyboardLayout(RussianKeyboardLayout, KeyboardLayoutActivate);
    qputenv("QT_QPA_PLATFORM", "windows");
    qputenv("QT_FORCE_STDERR_LOGGING", "1");  // not the debugger's output
    OsagoApplication app(argc, argv);
    app.SetTitle(QString::fromUtf8(ApplicationTitle));
    TestWindowsCalculation test;
    QTest::setMainSourcePath(__FILE__);
    return QTest::qExec(&test, argc, argv);
}

#include "windows_calculation.moc"
