// SPDX-License-Identifier: MIT
// The calculator window and its dialogs as a Wayland client of weston (run
// through weston.sh, with wayland_parents.sh around it): a whole calculation by
// keys that a user types, which go through the compositor to the window it has
// activated. Each button opens its dialog by Return, the compositor hands the
// keys to the dialog, Return accepts the row there, and the keys come back to
// the window. The Russian layout turns the Latin keys "vjcrdf" into «москва» in
// the territory filter. xdotool types them into the X screen weston draws on.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/keyboard_layout.h"
#include "support/territory_file_writer.h"
#include "support/text.h"
#include "support/uitest.h"
#include "tables/coefficient_tables.h"
#include "window/uMain.h"

namespace {

using support::U;

// Key names as xdotool takes them, pressed and released one after another.
bool TypeKeys(const QStringList& keys)
{
    return QProcess::execute(
               QStringLiteral("xdotool"),
               QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")}
                   + keys)
        == 0;
}

// Only the compositor activates a window on Wayland, by giving it the keys; Qt's
// own wait for that counts a shown window as active.
bool ActivatedByCompositor(QWidget& window)
{
    return QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 10000);
}

// The compositor has activated `dialog` (as it does with its keyboard enter)
// and the dialog's own focus widget holds the focus: typed keys reach it.
bool KeysGivenTo(QWidget& dialog)
{
    return QTest::qWaitFor(
        [&dialog] {
            const QWidget* focus = dialog.focusWidget();
            return dialog.isActiveWindow()
                && QGuiApplication::focusWindow() == dialog.windowHandle() && focus
                && focus->hasFocus();
        },
        60000);
}

QString DefaultRowLabel(const CoefficientTable& table)
{
    return QString::fromUtf8(table.Rows[static_cast<std::size_t>(table.DefaultRow)].Caption)
        + QStringLiteral("  (1)");
}

struct Step {
    QPushButton* TfrmMain::*button;
    const char* dialog;
    QStringList typed;  // into the dialog before the Return that accepts
    QLabel* TfrmMain::*label;
    QString shown;
};

}  // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeCalculationByKeyboard();

private:
    // Return on `step`'s button, its keys typed into the dialog, Return there.
    void Take(TfrmMain& window, const Step& step);

    uitest::ModalWatchdog watchdog_;
};

void TestWayland::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("wayland"),
             "runs as a Wayland client: start it through weston.sh");
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "xdotool needs the X screen weston draws on");
    support::UseRussianLocale();
    LoadProgramKeyboardLayout(RussianKeyboardLayout, KeyboardLayoutActivate);
    QVERIFY(support::WriteTerritoryFile(
        QCoreApplication::applicationDirPath() + "/Towns/city.dat",
        {{U("Москва"), 1.8, 1.0}, {U("Прочие населенные пункты"), 0.5, 0.3}}));
}

void TestWayland::Take(TfrmMain& window, const Step& step)
{
    QPushButton* button = window.*step.button;
    button->setFocus();
    QString opened;
    uitest::WhenModalOpen([&](QWidget* dialog) {
        opened = dialog->objectName();
        // Weston gives the dialog the keys a moment after it maps it; a key typed
        // before then goes to no one.
        QVERIFY2(KeysGivenTo(*dialog), "the compositor did not give the dialog the keys");
        if (!step.typed.isEmpty()) {
            QVERIFY(TypeKeys(step.typed));
            auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("Filter"));
            QVERIFY(filter);
            (void)QTest::qWaitFor([filter] { return filter->text().size() == 6; }, 10000);
            QCOMPARE(filter->text(), U("москва"));
        }
        QVERIFY(TypeKeys({QStringLiteral("Return")}));
        QVERIFY2(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 10000),
                 "Return did not accept the row");
    });
    QVERIFY(TypeKeys({QStringLiteral("Return")}));
    QVERIFY2(QTest::qWaitFor([&opened] { return !opened.isEmpty(); }, 10000), "no dialog came up");
    QCOMPARE(opened, QString::fromLatin1(step.dialog));
    QCOMPARE((window.*step.label)->text(), step.shown);
    // The compositor gives the keys back to the window, to the same button.
    QVERIFY2(ActivatedByCompositor(window), "the window did not get the keys back");
    (void)QTest::qWaitFor([button] { return QApplication::focusWidget() == button; }, 5000);
    QCOMPARE(QApplication::focusWidget(), button);
}

void TestWayland::wholeCalculationByKeyboard()
{
    TfrmMain window;
    window.show();
    QVERIFY2(ActivatedByCompositor(window), "the compositor did not activate the window");
    // Every coefficient 1 but the territory's, on a passenger car of a person.
    // clang-format off
    const Step steps[] = {
        {&TfrmMain::Button1, "frmSelbase", {}, &TfrmMain::BaseLabel,
         U("Легковые автомобили физических лиц  (1980 руб.)")},
        {&TfrmMain::Button3, "frmSelCity", {"v", "j", "c", "r", "d", "f"}, &TfrmMain::MestoLabel,
         U("Москва  (1,8; 1)")},
        {&TfrmMain::Button4, "frmSelExp", {}, &TfrmMain::ExpLabel, DefaultRowLabel(KvsTable)},
        {&TfrmMain::Button5, "frmSelPower", {}, &TfrmMain::PowerLabel, DefaultRowLabel(KmTable)},
        {&TfrmMain::Button6, "frmSelPeriod", {}, &TfrmMain::PeriodLabel, DefaultRowLabel(KsTable)},
        {&TfrmMain::Button7, "frmSelSrok", {}, &TfrmMain::SrokLabel, DefaultRowLabel(KpTable)},
    };
    // clang-format on
    for (const Step& step : steps) {
        Take(window, step);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(window.Itogo->text(), QStringLiteral("  3564,00"));  // 1980 × 1.8
}

UITEST_MAIN(TestWayland)
#include "test_wayland.moc"
