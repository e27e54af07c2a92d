// SPDX-License-Identifier: MIT
// The premium copied as the user sees it, without the blanks that pad it: by
// Ctrl+C wherever the focus is in the window, and by «Копировать» in the
// context menu of the amount, which can also be selected with the mouse.

#include <QApplication>
#include <QClipboard>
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

}  // namespace

class TestWindowCopy : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { support::UseRussianLocale(); }
    void init();
    void cleanup() { DropWindow(); }

    void ctrlCCopiesThePremium_data();
    void ctrlCCopiesThePremium();
    void contextMenuCopiesThePremium();
    void premiumSelectableWithTheMouse();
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

void TestWindowCopy::contextMenuCopiesThePremium()
{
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
        if (!menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start(10);
    const QPoint at(window_->Itogo->width() / 2, window_->Itogo->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window_->Itogo->mapToGlobal(at));
    QApplication::sendEvent(window_->Itogo, &event);
    QTRY_VERIFY(shown);
    QCOMPARE(offered, QStringList{U("Копировать")});
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), Premium);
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

UITEST_MAIN(TestWindowCopy)
#include "test_window_copy.moc"
