// SPDX-License-Identifier: MIT
// One whole calculation through the real window and the real dialogs, once with
// the keyboard only and once with the mouse only: a passenger car of a natural
// person (1980 roubles) in a territory of Kt 1.8 with young, new drivers
// (Kvs 1.3) and every other coefficient 1 costs 1980 * 1.8 * 1.3 = 4633.20.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "support/territory_file_writer.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

using support::U;

// Presses Tab as often as the window's focus order takes from the focused
// control to `target`, past the disabled controls, which take no focus.
void TabTo(QWidget* target)
{
    const auto& order = window_controls::TabOrder;
    const auto stops = static_cast<std::ptrdiff_t>(std::size(order));
    const QWidget* focus = QApplication::focusWidget();
    const std::string from = focus ? focus->objectName().toStdString() : "";
    const std::ptrdiff_t start = std::find(std::begin(order), std::end(order), from) - order;
    int tabs = 0;
    for (std::ptrdiff_t i = 1; i <= stops; ++i) {
        const auto name = order[(start + i) % stops];
        const auto* stop = target->window()->findChild<QWidget*>(
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        if (stop && stop->isEnabled())
            ++tabs;
        if (stop == target)
            break;
    }
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
}

// Picks `row` in the list dialog that is open: by keys from its selected row, or
// by a double click on the row.
void PickRow(QWidget* dialog, int row, bool byMouse)
{
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("SelList"));
    QVERIFY(list);
    if (byMouse) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QVERIFY(!rect.isEmpty());
        uitest::DoubleClick(list->viewport(), rect.center());
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    const int from = list->selectionModel()->selectedRows().value(0).row();
    for (int i = from; i > row; --i)
        QTest::keyClick(focus, Qt::Key_Up);
    for (int i = from; i < row; ++i)
        QTest::keyClick(focus, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

}  // namespace

class TestWindowCalculation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeCalculation_data();
    void wholeCalculation();

private:
    // Presses `button` by mouse, or by Tab to it and Enter, and drives its dialog.
    void Choose(TfrmMain& window, QPushButton* button, bool byMouse,
                std::function<void(QWidget*)> drive);

    uitest::ModalWatchdog watchdog_;
};

void TestWindowCalculation::initTestCase()
{
    support::UseRussianLocale();
    // The territory file beside this executable, where the real dialog looks.
    QVERIFY(support::WriteTerritoryFile(
        QCoreApplication::applicationDirPath() + "/Towns/city.dat",
        {{U("Тестовый город"), 1.8, 1.0}, {U("Прочие населенные пункты"), 0.5, 0.3}}));
}

void TestWindowCalculation::Choose(TfrmMain& window, QPushButton* button, bool byMouse,
                                   std::function<void(QWidget*)> drive)
{
    uitest::WhenModalOpen(std::move(drive));
    if (byMouse) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    TabTo(button);
    QTest::keyClick(button, Qt::Key_Return);
    // The desktop gives the activation back to the window when a dialog closes;
    // the offscreen platform does not, so the test does it in its place.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), button);  // the focus stayed on the button
}

void TestWindowCalculation::wholeCalculation_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("keyboard only") << false;
    QTest::newRow("mouse only") << true;
}

void TestWindowCalculation::wholeCalculation()
{
    QFETCH(bool, byMouse);
    TfrmMain window;  // with the real dialogs
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.Itogo->text(), QStringLiteral("0"));

    // The vehicle type dialog opens on row 2, "  - физических лиц".
    Choose(window, window.Button1, byMouse, [&](QWidget* d) { PickRow(d, 2, byMouse); });
    QCOMPARE(window.BaseLabel->text(), U("Легковые автомобили физических лиц  (1980 руб.)"));
    QCOMPARE(window.Itogo->text(), QStringLiteral("     0,00"));  // no territory yet: Kt 0

    Choose(window, window.Button3, byMouse, [&](QWidget* d) {
        if (byMouse) {
            PickRow(d, 0, true);
        } else {
            // The filter has the focus and row 0 is selected.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    });
    QCOMPARE(window.MestoLabel->text(), U("Тестовый город  (1,8; 1)"));

    // Row 0: up to 22 years old, up to 2 years of driving, Kvs 1.3.
    Choose(window, window.Button4, byMouse, [&](QWidget* d) { PickRow(d, 0, byMouse); });
    QCOMPARE(window.ExpLabel->text(),
             U("Возраст до 22-х лет включительно, стаж до 2-х лет включительно  (1,3)"));

    // Power over 70 up to 100 hp and more than 9 months of use: both 1.
    Choose(window, window.Button5, byMouse, [&](QWidget* d) { PickRow(d, 2, byMouse); });
    QCOMPARE(window.PowerLabel->text(), U("Свыше 70 до 100 л.с. включительно  (1)"));
    Choose(window, window.Button6, byMouse, [&](QWidget* d) { PickRow(d, 7, byMouse); });
    QCOMPARE(window.PeriodLabel->text(), U("более 9-ти месяцев  (1)"));

    // Class 3, Kbm 1, picked by the user: away and back.
    QComboBox* classes = window.KbmBox;
    if (byMouse) {
        const QPoint inside(classes->width() / 2, classes->height() / 2);
        for (int delta : {-120, 120}) {
            QWheelEvent wheel(inside, classes->mapToGlobal(inside), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(classes, &wheel);
        }
    } else {
        TabTo(classes);
        QTest::keyClick(classes, Qt::Key_Down);
        QCOMPARE(window.Controller().State().Kbm, 0.95);
        QTest::keyClick(classes, Qt::Key_Up);
    }
    QCOMPARE(classes->currentText(), QStringLiteral("3"));
    QCOMPARE(window.Controller().State().Kbm, 1.0);

    QCOMPARE(window.Itogo->text(), QStringLiteral("  4633,20"));

    // "Новый расчет": everything dropped, the premium a formatted zero.
    if (byMouse) {
        QTest::mouseClick(window.Button2, Qt::LeftButton);
    } else {
        // Past the premium, the last stop, and Button1.
        TabTo(window.Button2);
        QTest::keyClick(window.Button2, Qt::Key_Return);
    }
    QCOMPARE(window.Itogo->text(), QStringLiteral("     0,00"));
#define OSAGO_CHOICE_LABEL(button, label) window.label,
    for (QLabel* label : {OSAGO_CHOICES(OSAGO_CHOICE_LABEL)})
        QVERIFY(label->text().isEmpty());
#undef OSAGO_CHOICE_LABEL
    QCOMPARE(window.Controller().State().VehicleRow, 0);
}

UITEST_MAIN(TestWindowCalculation)
#include "test_window_calculation.moc"
