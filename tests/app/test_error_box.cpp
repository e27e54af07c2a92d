// SPDX-License-Identifier: MIT
// Errors that escape an event handler: the application object catches them and
// shows an error box with the message, and the program goes on.

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "app/error_box_text.h"
#include "app/osago_application.h"
#include "app/startup.h"
#include "engine/number_text.h"
#include "fakes/scripted_selections.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/exception_relay.h"
#include "window/qt_check_box.h"
#include "window/uMain.h"

namespace {

using support::U;

// Holds copies of what the error box showed, since the box is closed before a test looks at the
// results. The count adds up over several boxes when one object is reused, while the other fields
// keep the latest box only.
struct BoxSeen {
    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Reads the error box when it opens and closes it with its OK button.
void ReadAndCloseErrorBox(BoxSeen& seen)
{
    // Must be set up before the action that raises the box, because that action does not return
    // until the box is closed. The callback writes through a reference, so seen has to outlive the
    // box.
    uitest::WhenModalOpen([&seen](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // A failed check here leaves only the callback, not the test function. The count then
        // stays as it was, and the caller's comparison of it fails as well.
        QVERIFY(box);
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // The click closes the box, so everything is read before it.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

// The experience dialog fails as a number that does not convert would make it fail.
class FailingSelections : public ScriptedSelections {
public:
    // Throws before either output argument is written, so the caller gets no half-made selection.
    bool SelectExperience(std::string&, double&) override { throw NumberTextError("1,3"); }
};

}  // namespace

// fullStopRule checks the text function alone; the other tests raise a real box and read it
// through BoxSeen.
class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        support::UseRussianLocale();
        // The tests compare the box title with the spelled-out text, not with this constant, so a
        // change to the constant does not change the expectation along with it.
        app()->SetTitle(U(ApplicationTitle));
    }

    void fullStopRule_data();
    void fullStopRule();
    void handlerErrorIsShownAndTheProgramGoesOn();
    void anyThrownValueIsShown();
    void nestedHandlerErrorEndsTheOuterHandlerToo();
    void errorFromAnyEventHandlerIsShown();
    void errorInsideTheWindowEndsOnlyThatHandler();

private:
    // The cast holds only because the main macro at the end creates the application as an
    // OsagoApplication.
    static OsagoApplication* app() { return static_cast<OsagoApplication*>(qApp); }
    uitest::ModalWatchdog watchdog_;
};

void TestErrorBox::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, const char* message, const char* shown) {
        QTest::newRow(name) << U(message) << U(shown);
    };
    // The expected values follow the code of the last character: above the full stop (0x2E) one is
    // added, otherwise the text stays as it is. Slash (0x2F) and hyphen (0x2D) test the two sides
    // of that border, and letters, digits and the colon lie above it.
    row("ends in a Cyrillic letter", "Ошибка", "Ошибка.");
    row("ends in a Latin letter", "Access violation", "Access violation.");
    row("ends in a digit", "Код 5", "Код 5.");
    row("ends in a slash, just after the full stop", "a/b/", "a/b/.");
    row("ends in a colon", "Причина:", "Причина:.");
    row("ends in a full stop", "Готово.", "Готово.");
    row("ends in a comma", "один,", "один,");
    row("ends in a hyphen, just before the full stop", "итог -", "итог -");
    row("ends in a closing parenthesis", "(1980,00)", "(1980,00)");
    row("ends in a quote", "'1,3'", "'1,3'");
    row("ends in an exclamation mark", "Стоп!", "Стоп!");
    row("ends in a blank", "Пробел ", "Пробел ");
    row("ends in a line break", "Строка\n", "Строка\n");
    // In UTF-16 this character is a surrogate pair, and its second half, 0xDE00, is also above
    // 0x2E, so a full stop is added.
    row("ends in a character outside the 16-bit range", "знак 😀", "знак 😀.");
    // With no last character to judge, the result stays empty and not a lone full stop.
    row("empty", "", "");
}

void TestErrorBox::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void TestErrorBox::handlerErrorIsShownAndTheProgramGoesOn()
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("go"), &window);
    int runs = 0;
    // Run as the window runs its handlers.
    connect(button, &QPushButton::clicked, &window, [&runs] {
        // The throw happens inside the function handed to the relay, because Qt does not support
        // exceptions that unwind through its signal code.
        ExceptionRelay::RunFromToolkit([&runs] {
            ++runs;
            throw std::runtime_error("Значение не преобразуется в число");
        });
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    BoxSeen seen;
    ReadAndCloseErrorBox(seen);
    QTest::mouseClick(button, Qt::LeftButton);
    // The handler runs and the boxes are counted apart, so a handler that never ran can be told
    // from an error that was never shown.
    QCOMPARE(runs, 1);
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, U("Расчет тарифа по ОСАГО 2006"));
    QCOMPARE(seen.text, U("Значение не преобразуется в число."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The loop goes on: the same button works, and fails, again.
    ReadAndCloseErrorBox(seen);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 2);
    // The same BoxSeen is used again, so a second box takes the count from 1 to 2.
    QCOMPARE(seen.count, 2);
    QVERIFY(window.isVisible());
}

void TestErrorBox::anyThrownValueIsShown()
{
    QPushButton button(QStringLiteral("go"));
    // An int has no what() to take a message from, so the box is expected to show a general text,
    // again with the full stop added.
    connect(&button, &QPushButton::clicked, &button,
            [] { ExceptionRelay::RunFromToolkit([] { throw 42; }); });
    button.show();
    QVERIFY(QTest::qWaitForWindowActive(&button));
    BoxSeen seen;
    ReadAndCloseErrorBox(seen);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, U("Неизвестная ошибка."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
}

// The click toggles the outer box, whose handler checks the inner box, whose handler throws. The
// error has to end both handlers and still give one box, not two.
void TestErrorBox::nestedHandlerErrorEndsTheOuterHandlerToo()
{
    QWidget window;
    auto* outerBox = new QCheckBox(QStringLiteral("outer"), &window);
    auto* innerBox = new QCheckBox(QStringLiteral("inner"), &window);
    // Without a layout both check boxes would lie at the same place, and the inner one would take
    // the click meant for the outer.
    innerBox->move(0, 30);
    // Declared after the window, so these wrappers are destroyed before the widgets they refer to.
    QtCheckBox outer(*outerBox), inner(*innerBox);
    bool outerWentOn = false;
    outer.OnToggled([&] {
        inner.SetChecked(true);
        outerWentOn = true;
    });
    inner.OnToggled([] { throw std::runtime_error("Вложенная ошибка"); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    BoxSeen seen;
    ReadAndCloseErrorBox(seen);
    QTest::mouseClick(outerBox, Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, U("Вложенная ошибка."));
    // The check mark changes before the toggled handler runs, so the error does not take it back.
    QVERIFY(innerBox->isChecked());
    QVERIFY(!outerWentOn);
}

// An error from an event handler that is none of the window's reaches the
// application's own catch.
void TestErrorBox::errorFromAnyEventHandlerIsShown()
{
    class Throwing : public QObject {
    public:
        bool event(QEvent* e) override
        {
            // Only the user event throws; other events go to the base class, so the object
            // otherwise behaves normally.
            if (e->type() == QEvent::User)
                throw std::runtime_error("Ошибка обработчика");
            return QObject::event(e);
        }
    } receiver;
    BoxSeen seen;
    ReadAndCloseErrorBox(seen);
    QEvent event(QEvent::User);
    // The box opens and closes within this call. The handler threw before giving a result, so the
    // event is reported as not handled.
    QCOMPARE(QCoreApplication::sendEvent(&receiver, &event), false);
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, U("Ошибка обработчика."));
}

void TestErrorBox::errorInsideTheWindowEndsOnlyThatHandler()
{
    // The window takes ownership through the unique_ptr, so the test must not delete this object.
    auto* selections = new FailingSelections;
    TfrmMain window{std::unique_ptr<SelectionOperations>(selections)};
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    BoxSeen seen;
    ReadAndCloseErrorBox(seen);
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    QCOMPARE(seen.count, 1);
    // The message is taken from the same exception type, so its wording is not repeated here. Only
    // the start is compared, as the box may add a full stop.
    const QString message = QString::fromUtf8(NumberTextError("1,3").what());
    QVERIFY(seen.text.startsWith(message));
    QVERIFY(seen.text.contains(QStringLiteral("1,3")));
    QCOMPARE(seen.title, U("Расчет тарифа по ОСАГО 2006"));
    // The handler stopped: no label written, no premium computed.
    QVERIFY(window.ExpLabel->text().isEmpty());
    // A plain 0 is the text before any computation; a computed zero looks different, as the end of
    // this test shows.
    QCOMPARE(window.Itogo->text(), QStringLiteral("0"));

    // And the window still answers.
    QTest::mouseClick(window.KnBox, Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(window.Controller().State().Kn, 1.5);
    // The padded form with two decimals shows that the premium was computed again after the error,
    // though its value is still zero.
    QCOMPARE(window.Itogo->text(), QStringLiteral("     0,00"));
}

UITEST_MAIN_WITH(OsagoApplication, TestErrorBox)
#include "test_error_box.moc"
