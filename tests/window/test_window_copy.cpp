// SPDX-License-Identifier: MIT
// The premium copied as the user sees it, without the blanks that pad it: by
// Ctrl+C wherever the focus is in the window, and by «Копировать» in the
// context menu of the amount, which can also be selected with the mouse. What
// it is made of is copied by Ctrl+Shift+C and «Копировать расчет», and is the
// premium's accessible description.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "fakes/scripted_selections.h"
#include "support/scripted_window.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

using support::U;

const QString Premium = QStringLiteral("4633,20");

// The worked calculation's make-up: each factor in the order the premium
// multiplies them, numbers with the locale's decimal comma.
QString WorkedMakeup()
{
    return U("Тариф: 4633,20 руб.\n"
             "ТБ, базовая ставка: Легковые автомобили физических лиц = 1980 руб.\n"
             "Kt, территория: Москва = 1,8\n"
             "Kbm, класс по выплатам: класс 3 = 1\n"
             "Kvs, возраст и стаж: Возраст до 22-х лет включительно, стаж до 2-х лет "
             "включительно = 1,3\n"
             "Ko, ограничение лиц: с ограничением лиц = 1\n"
             "Km, мощность: Свыше 70 до 100 л.с. включительно = 1\n"
             "Ks, период использования: более 9-ти месяцев = 1\n"
             "Kn, грубые нарушения: нет грубых нарушений = 1");
}

}  // namespace

class TestWindowCopy : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { support::UseRussianLocale(); }
    void init();
    void cleanup() { DropWindow(); }

    void ctrlCCopiesThePremium_data();
    void ctrlCCopiesThePremium();
    void contextMenuCopies_data();
    void contextMenuCopies();
    void premiumSelectableWithTheMouse();
    void ctrlShiftCCopiesTheMakeup();
    void makeupDescribesThePremium();
};

void TestWindowCopy::init()
{
    MakeWindow();
    CalculateWorkedPremium();
    QCOMPARE(window_->Itogo->text(), QStringLiteral("  ") + Premium);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestWindowCopy::ctrlCCopiesThePremium_data()
{
    QTest::addColumn<QString>("focus");
    for (const char* name : {"Button1", "Button2", "KbmBox", "Inostrannoe", "NoLimit"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWindowCopy::ctrlCCopiesThePremium()
{
    QFETCH(QString, focus);
    auto* widget = window_->findChild<QWidget*>(focus);
    QVERIFY(widget);
    widget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), Premium);
    // The key did nothing else: no button pressed, no dialog opened.
    QCOMPARE(selections_->Opened().size(), std::size_t{5});
    QCOMPARE(window_->Itogo->text(), QStringLiteral("  ") + Premium);
}

void TestWindowCopy::contextMenuCopies_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("copied");
    QTest::newRow("Копировать") << 0 << Premium;
    QTest::newRow("Копировать расчет") << 1 << WorkedMakeup();
}

void TestWindowCopy::contextMenuCopies()
{
    QFETCH(int, entry);
    QFETCH(QString, copied);
    QStringList offered;
    bool shown = false;
    // The menu runs its own loop: act from inside it once it is up.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        shown = true;
        for (QAction* action : menu->actions())
            offered << action->text();
        if (entry < menu->actions().size())
            menu->setActiveAction(menu->actions().at(entry));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start(10);
    const QPoint at(window_->Itogo->width() / 2, window_->Itogo->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window_->Itogo->mapToGlobal(at));
    QApplication::sendEvent(window_->Itogo, &event);
    QTRY_VERIFY(shown);
    QCOMPARE(offered, (QStringList{U("Копировать"), U("Копировать расчет")}));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestWindowCopy::premiumSelectableWithTheMouse()
{
    QLabel* itogo = window_->Itogo;
    QVERIFY(itogo->textInteractionFlags() & Qt::TextSelectableByMouse);
    // A label that takes the focus, as the last Tab stop, for screen readers.
    QCOMPARE(itogo->focusPolicy(), Qt::StrongFocus);
    QTest::mousePress(itogo, Qt::LeftButton, {}, QPoint(1, itogo->height() / 2));
    QTest::mouseMove(itogo, QPoint(itogo->width() - 1, itogo->height() / 2));
    QTest::mouseRelease(itogo, Qt::LeftButton, {}, QPoint(itogo->width() - 1, itogo->height() / 2));
    QCOMPARE(itogo->selectedText().trimmed(), Premium);
}

void TestWindowCopy::ctrlShiftCCopiesTheMakeup()
{
    for (const char* name : {"Button1", "KbmBox", "NoLimit"}) {
        auto* widget = window_->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY(widget);
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), WorkedMakeup());
    }
    QCOMPARE(selections_->Opened().size(), std::size_t{5});
}

void TestWindowCopy::makeupDescribesThePremium()
{
    QCOMPARE(window_->Itogo->accessibleDescription(), WorkedMakeup());
    // A change of the premium changes the description with it: the cap, here.
    window_->KbmBox->setCurrentIndex(0);
    emit window_->KbmBox->activated(0);
    const QString capped = window_->Itogo->accessibleDescription();
    QVERIFY2(capped.startsWith(U("Тариф: 10692,00 руб.\n")), qPrintable(capped));
    QVERIFY2(capped.endsWith(U("\nПроизведение 11351,34 руб. ограничено: 3 × ТБ × Kt = "
                               "10692,00 руб.")),
             qPrintable(capped));
    // «Новый расчет»: the premium is 0 and the description says what is missing.
    window_->Button2->click();
    QCOMPARE(window_->Itogo->accessibleDescription(),
             U("Тариф: 0,00 руб.\nНе выбраны: тип ТС, населенный пункт, возраст и стаж, "
               "период использования"));
}

UITEST_MAIN(TestWindowCopy)
#include "test_window_copy.moc"
