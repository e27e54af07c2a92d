// SPDX-License-Identifier: MIT
// Two monitors (the offscreen platform with two screens, two_screens.json): a
// dialog opens centred on the monitor that the calculator window is on.

#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

#include "choices.h"
#include "support/uitest.h"
#include "window/uMain.h"

// Runs every entry of Choices once per monitor. The data function crosses the two screen indexes
// with the button names; the test then places a fresh window on that monitor, clicks the button
// and compares the dialog's screen and frame centre with the monitor's.
class TestTwoScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogOpensOnTheWindowsScreen_data();
    void dialogOpensOnTheWindowsScreen();

private:
    uitest::ModalWatchdog watchdog_;
};

void TestTwoScreens::initTestCase()
{
    // The data rows index the screen list with 0 and 1, so fewer than two screens would make at()
    // go out of range.
    QVERIFY2(QGuiApplication::screens().size() == 2,
             "needs QT_QPA_PLATFORM=offscreen:configfile=two_screens.json");
}

void TestTwoScreens::dialogOpensOnTheWindowsScreen_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("button");
    for (int screen : {0, 1})
        for (const Choice& c : Choices)
            QTest::addRow("%s on screen %d", c.dialog, screen)
                << screen << QString::fromLatin1(c.button);
}

void TestTwoScreens::dialogOpensOnTheWindowsScreen()
{
    QFETCH(int, screen);
    QFETCH(QString, button);
    QScreen* monitor = QGuiApplication::screens().at(screen);
    TfrmMain window;
    // Offset from the monitor's own corner in desktop coordinates, so the same 40,30 lands on
    // either screen.
    window.move(monitor->geometry().topLeft() + QPoint(40, 30));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.screen(), monitor);
    if (button == QLatin1String("Button5")) {
        // Engine power is asked only of a passenger car: the dialog's default row.
        uitest::WhenModalOpen(
            [](QWidget* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); });
        window.Button1->click();
    }

    bool shown = false;
    QRect frame;
    QScreen* onScreen = nullptr;
    // The handler is set before the click and copies what it needs, because the checks run after
    // the dialog has been closed.
    uitest::WhenModalOpen([&](QWidget* d) {
        shown = true;
        frame = d->frameGeometry();
        onScreen = d->screen();
        uitest::CloseModal(d);
    });
    window.findChild<QPushButton*>(button)->click();
    QVERIFY(shown);
    // A null screen is compared as an empty name instead of being dereferenced.
    QCOMPARE(onScreen ? onScreen->name() : QString(), monitor->name());
    const QPoint off = frame.center() - monitor->availableGeometry().center();
    // QRect::center() works in whole pixels, so one pixel of rounding is allowed: a width of 800
    // from 0 gives (0 + 799) / 2 = 399.
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
             qPrintable(QString("the frame is off the centre of %1 by %2,%3")
                            .arg(monitor->name())
                            .arg(off.x())
                            .arg(off.y())));
}

UITEST_MAIN(TestTwoScreens)
#include "test_two_screens.moc"
