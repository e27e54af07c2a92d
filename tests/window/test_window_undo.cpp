// SPDX-License-Identifier: MIT
// Undo and redo in the window: Ctrl+Z takes the whole window one step back,
// Ctrl+Shift+Z and Ctrl+Y forward, wherever the focus is; the window gains no
// control for it.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <iterator>

#include "fakes/scripted_selections.h"
#include "support/scripted_window.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

// What the window shows: the premium, the choices, the boxes and the class.
QStringList Shown(const TfrmMain& w)
{
    QStringList shown;
#define OSAGO_LABEL_SHOWN(name, initial) shown << QStringLiteral(#name " ") + w.name->text();
    OSAGO_LABELS(OSAGO_LABEL_SHOWN)
#undef OSAGO_LABEL_SHOWN
    for (const QCheckBox* box : w.findChildren<QCheckBox*>())
        shown << box->objectName() + (box->isChecked() ? " on" : " off")
                + (box->isEnabled() ? " enabled" : " disabled");
    shown << QStringLiteral("KbmBox %1").arg(w.KbmBox->currentIndex());
    return shown;
}

void Key(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, key, modifiers);
}

}  // namespace

class TestWindowUndo : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { support::UseRussianLocale(); }
    void init();
    void cleanup() { DropWindow(); }

    void backToEveryStepAndForward_data();
    void backToEveryStepAndForward();
    void foreignCascadeIsOneStep();
    void noVisibleControl();
};

void TestWindowUndo::init()
{
    MakeWindow();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TestWindowUndo::backToEveryStepAndForward_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("redoKey");
    for (const char* name : {"Button1", "KbmBox", "KnBox"}) {
        QTest::newRow(qPrintable(QString::fromLatin1(name) + " Ctrl+Shift+Z"))
            << QString::fromLatin1(name) << int(Qt::Key_Z);
        QTest::newRow(qPrintable(QString::fromLatin1(name) + " Ctrl+Y"))
            << QString::fromLatin1(name) << int(Qt::Key_Y);
    }
}

void TestWindowUndo::backToEveryStepAndForward()
{
    QFETCH(QString, focus);
    QFETCH(int, redoKey);
    auto* widget = window_->findChild<QWidget*>(focus);
    QVERIFY(widget);
    const Qt::KeyboardModifiers redoModifiers =
        redoKey == Qt::Key_Z ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;

    QList<QStringList> steps{Shown(*window_)};
    CalculateWorkedPremium();
    // Each accepted dialog was one step; a click on a box and a pick are too.
    window_->KnBox->click();
    window_->KbmBox->setCurrentIndex(1);
    emit window_->KbmBox->activated(1);
    window_->Button2->click();
    const QStringList last = Shown(*window_);
    QCOMPARE(window_->Controller().UndoSteps(), std::size_t{8});

    QList<QStringList> back;
    for (std::size_t i = 0; i < 8; ++i) {
        Key(widget, Qt::Key_Z, Qt::ControlModifier);
        back.prepend(Shown(*window_));
    }
    QCOMPARE(back.first(), steps.first());
    QCOMPARE(window_->Itogo->text(), QStringLiteral("0"));
    // One more does nothing.
    Key(widget, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Shown(*window_), steps.first());
    for (int i = 1; i < 8; ++i) {
        Key(widget, static_cast<Qt::Key>(redoKey), redoModifiers);
        QCOMPARE(Shown(*window_), back.at(i));
    }
    Key(widget, static_cast<Qt::Key>(redoKey), redoModifiers);
    QCOMPARE(Shown(*window_), last);
    // No dialog opened on the way.
    QCOMPARE(selections_->Opened().size(), std::size_t{5});
}

void TestWindowUndo::foreignCascadeIsOneStep()
{
    CalculateWorkedPremium();
    const QStringList calculated = Shown(*window_);
    const QString premium = window_->Itogo->text();
    window_->Inostrannoe->click();
    QVERIFY(window_->BaseLabel->text().isEmpty());
    Key(window_->Button1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Shown(*window_), calculated);
    QCOMPARE(window_->Itogo->text(), premium);
    // The boxes came back without running their cascade: the choices stay.
    QVERIFY(!window_->Inostrannoe->isChecked());
    QVERIFY(!window_->BaseLabel->text().isEmpty());
}

void TestWindowUndo::noVisibleControl()
{
    // The keys are the window's own actions; no button or menu shows them.
    QCOMPARE(std::size_t(window_->findChildren<QPushButton*>().size()), std::size(MainButtons));
    int keyed = 0;
    for (const QAction* action : window_->actions())
        for (const QKeySequence& key : action->shortcuts())
            keyed += key == QKeySequence(Qt::CTRL | Qt::Key_Z)
                || key == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)
                || key == QKeySequence(Qt::CTRL | Qt::Key_Y);
    QCOMPARE(keyed, 3);
    QVERIFY(window_->Itogo->actions().size() == 2);
}

UITEST_MAIN(TestWindowUndo)
#include "test_window_undo.moc"
