// SPDX-License-Identifier: MIT
// Program start-up as main() runs it: the keyboard layout, the application and its
// title, the one main window, the event loop and the exit code when it closes.

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "app/osago_application.h"
#include "app/russian_keyboard_filter.h"
#include "app/start_messages.h"
#include "app/startup.h"
#include "support/text.h"
#include "window/uMain.h"

namespace {

using support::U;

// What the running program looked like, seen from inside its event loop.
struct Seen {
    bool ran = false;
    bool isOurApplication = false;
    QString applicationTitle;
    bool windowShown = false;
    QString windowCaption;
    QString itogo;
    int topLevelWindows = -1;
    qsizetype keyboardLayers = -1;
    bool windowGoneAfterClose = false;
} seen;

// Called when the application object is made: looks around once the loop runs,
// then ticks a box and closes the window as its close box would.
void InspectAndClose()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            seen.ran = true;
            auto* app = qobject_cast<OsagoApplication*>(qApp);
            seen.isOurApplication = app != nullptr;
            if (app)
                seen.applicationTitle = app->Title();
            if (!frmMain)
                return;
            seen.windowShown = frmMain->isVisible();
            seen.windowCaption = frmMain->windowTitle();
            seen.itogo = frmMain->Itogo->text();
            seen.topLevelWindows = static_cast<int>(QApplication::topLevelWidgets().size());
            seen.keyboardLayers = qApp->findChildren<RussianKeyboardFilter*>().size();
            frmMain->KnBox->setChecked(true);
            frmMain->close();
        },
        Qt::QueuedConnection);
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void runsTheWindowAndEndsWithZero();
    void messagesHeldUntilStarted();
};

void TestStartup::runsTheWindowAndEndsWithZero()
{
    qAddPreRoutine(InspectAndClose);
    char name[] = "osago2006";
    char* argv[] = {name, nullptr};
    int argc = 1;

    const int exitCode = RunCalculator(argc, argv);

    QCOMPARE(exitCode, 0);
    QVERIFY(seen.ran);
    QVERIFY(seen.isOurApplication);
    QCOMPARE(seen.applicationTitle, U("Расчет тарифа по ОСАГО 2006"));
    QVERIFY(seen.windowShown);
    QCOMPARE(seen.windowCaption, U("Расчет тарифа по ОСАГО (2006г.)"));
    QVERIFY(seen.applicationTitle != seen.windowCaption);
    QCOMPARE(seen.itogo, QStringLiteral("0"));  // nothing computed at start
    // The calculator window alone: the dialogs are made only when their buttons are pressed.
    QCOMPARE(seen.topLevelWindows, 1);
    QCOMPARE(seen.keyboardLayers, qsizetype{1});
    QVERIFY(frmMain == nullptr);  // released with the loop
}

namespace {

QStringList passedOn;

void RecordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    passedOn << text;
}

}  // namespace

// Qt's messages while the application object is made wait until it exists,
// then go on in their order, and so does every later one.
void TestStartup::messagesHeldUntilStarted()
{
    const QtMessageHandler before = qInstallMessageHandler(RecordMessage);
    {
        StartMessages messages([] { return std::string("refused"); });
        qWarning("first");
        qInfo("second");
        QVERIFY(passedOn.isEmpty());
        messages.Started();
        QCOMPARE(passedOn, (QStringList{"first", "second"}));
        qWarning("third");
    }
    qWarning("fourth");  // to the handler that was there before
    qInstallMessageHandler(before);
    QCOMPARE(passedOn, (QStringList{"first", "second", "third", "fourth"}));
}

QTEST_APPLESS_MAIN(TestStartup)
#include "test_startup.moc"
