// SPDX-License-Identifier: MIT
// The Russian keyboard layout put in force by the program itself: Latin key
// presses come out as the Russian ЙЦУКЕН layout gives them, by key place.

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "app/keyboard_layout.h"
#include "app/russian_key_map.h"
#include "app/russian_keyboard_filter.h"
#include "dialogs/uSelCity.h"
#include "support/territory_file_writer.h"
#include "support/text.h"
#include "support/uitest.h"

namespace {

using support::U;

// Presses and releases a key as a desktop layout would deliver it.
void PressNative(QWidget* widget, quint32 scanCode, int key, const QString& text,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // QTest's own key functions give no native scan code, so the event is built by hand. It is
    // sent synchronously, and the edit field has its new text when the call returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(widget, &release);
}

}  // namespace

// The layout is loaded once in main() for the whole run, while each test gets its own edit field.
class TestKeyboardLayout : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and before each row of a data-driven one, so the field starts empty
    // and a row's expected text is just what that row typed.
    void init()
    {
        edit_ = std::make_unique<QLineEdit>();
        edit_->show();
        QVERIFY(QTest::qWaitForWindowActive(edit_.get()));
    }
    void cleanup() { edit_.reset(); }

    void inForceFromStartUp();
    void latinKeysGiveRussian_data();
    void latinKeysGiveRussian();
    void keyPlaceDecides_data();
    void keyPlaceDecides();
    void shortcutsAndEditingKeysPass();
    void onlyTheRussianLayoutLoads();
    void territoryFilterTakesLatinKeysAsCyrillic();

private:
    // Created in init() and destroyed in cleanup(), so no typed text or selection passes from one
    // test to the next.
    std::unique_ptr<QLineEdit> edit_;
    uitest::ModalWatchdog watchdog_;
};

void TestKeyboardLayout::inForceFromStartUp()
{
    // Loaded in main() before the application object existed.
    QCOMPARE(qApp->findChildren<RussianKeyboardFilter*>().size(), 1);
}

void TestKeyboardLayout::latinKeysGiveRussian_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Keys of the US layout, as the offscreen platform sends them (no native code).
    const auto row = [](const char* name, const char* typed, const char* shown) {
        // The typed text is plain ASCII, so Latin-1 reads it exactly; the expected text is
        // Cyrillic and goes through U.
        QTest::newRow(name) << QString::fromLatin1(typed) << U(shown);
    };
    // Key by key: g gives п, h р, j о, x ч, b и and t е.
    row("small letters", "ghjxbt", "прочие");
    row("capital letters", "VJCRDF", "МОСКВА");
    row("mixed case", "Ctdthysq", "Северный");
    row("letters of the punctuation keys", "[]';,.`", "хъэжбюё");
    row("the same keys shifted", "{}\":<>~", "ХЪЭЖБЮЁ");
    // These symbols exist on both layouts but on different keys: Shift+2 is @ on the US layout and
    // a double quote on the Russian one, and the slash key gives a full stop, or a comma with
    // Shift.
    row("symbols Russian puts elsewhere", "@#$^&/?|", "\"№;:?.,/");
    row("digits and symbols it keeps", "1234567890-=!%*()_+", "1234567890-=!%*()_+");
    row("blank and backslash", " \\", " \\");
}

void TestKeyboardLayout::latinKeysGiveRussian()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // With no scan code in these events, the character itself has to tell which key was pressed.
    QTest::keyClicks(edit_.get(), typed);
    QCOMPARE(edit_->text(), shown);
}

void TestKeyboardLayout::keyPlaceDecides_data()
{
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("shown");
    // The place of the key by its PC scan code, whatever the desktop's layout calls
    // it, sent as the platform's native code.
    const auto row = [](const char* name, quint32 place, int key, const char* text, bool shift,
                        const char* shown) {
        // The rows hold plain PC scan codes, and the offset turns them into the platform's native
        // numbering.
        QTest::newRow(name) << place + NativeScanCodeOffset << key << U(text) << shift << U(shown);
    };
    row("US layout, A place", 0x1E, Qt::Key_A, "a", false, "ф");
    // Going by the letter, q would give й; the place, 0x1E, gives ф.
    row("French layout gives q on the A place", 0x1E, Qt::Key_Q, "q", false, "ф");
    // Here the letter and the place disagree again: z by its letter would be я, but the Y place
    // gives н. The next row is the reverse case.
    row("German layout gives z on the Y place", 0x15, Qt::Key_Z, "z", false, "н");
    row("German layout gives y on the Z place", 0x2C, Qt::Key_Y, "y", false, "я");
    // Text that is neither Latin nor Cyrillic is still replaced according to the place.
    row("Greek letter on the A place", 0x1E, 0x391, "α", false, "ф");
    row("shifted letter", 0x10, Qt::Key_Q, "Q", true, "Й");
    // The text is a capital though Shift is not down, so the case of the result cannot come from
    // the Shift modifier alone.
    row("Caps Lock without Shift", 0x10, Qt::Key_Q, "Q", false, "Й");
    row("semicolon place", 0x27, Qt::Key_Semicolon, ";", false, "ж");
    row("semicolon place shifted", 0x27, Qt::Key_Colon, ":", true, "Ж");
    row("slash place", 0x35, Qt::Key_Slash, "/", false, ".");
    row("slash place shifted", 0x35, Qt::Key_Question, "?", true, ",");
    row("digit 2 shifted", 0x03, Qt::Key_At, "@", true, "\"");
    row("digit 3 shifted", 0x04, Qt::Key_NumberSign, "#", true, "№");
    row("digit 1 stays", 0x02, Qt::Key_1, "1", false, "1");
    row("Cyrillic text passes unchanged", 0x27, 0x416, "ж", false, "ж");
    // By its place this key would give Ф. It stays Ы because text that is already Cyrillic is not
    // translated a second time; the row before cannot show this, as its place gives ж anyway.
    row("Cyrillic text on another place too", 0x1E, 0x42B, "Ы", true, "Ы");
}

void TestKeyboardLayout::keyPlaceDecides()
{
    QFETCH(quint32, scanCode);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, shift);
    QFETCH(QString, shown);
    PressNative(edit_.get(), scanCode, key, text, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(edit_->text(), shown);
}

void TestKeyboardLayout::shortcutsAndEditingKeysPass()
{
    QTest::keyClicks(edit_.get(), QStringLiteral("lkz"));
    QCOMPARE(edit_->text(), U("для"));
    // The shortcut must still arrive as Ctrl+A; if it were turned into ф, nothing would be
    // selected.
    QTest::keyClick(edit_.get(), Qt::Key_A, Qt::ControlModifier);  // select all
    QCOMPARE(edit_->selectedText(), U("для"));
    // End drops the selection first; otherwise Backspace would delete the whole word and not just
    // its last letter.
    QTest::keyClick(edit_.get(), Qt::Key_End);
    QTest::keyClick(edit_.get(), Qt::Key_Backspace);
    QCOMPARE(edit_->text(), U("дл"));
    // A key with Alt is no text for the layout to change.
    QTest::keyClick(edit_.get(), Qt::Key_F, Qt::AltModifier);
    // The F key would give а, a letter the remaining text дл does not contain, so finding it would
    // mean the Alt press was typed as text.
    QVERIFY(!edit_->text().contains(U("а")));
}

void TestKeyboardLayout::onlyTheRussianLayoutLoads()
{
#if defined(Q_OS_WIN)
    QSKIP("Windows loads every layout it has installed");
#endif
    QVERIFY(LoadProgramKeyboardLayout("00000419", KeyboardLayoutActivate) != nullptr);
    // The flags make no difference to the handle returned for the same layout.
    QCOMPARE(LoadProgramKeyboardLayout("00000419", 0), LoadProgramKeyboardLayout("00000419", 1));
    // Another layout, an empty name and a null name are all refused with a null result.
    QCOMPARE(LoadProgramKeyboardLayout("00000409", KeyboardLayoutActivate), nullptr);
    QCOMPARE(LoadProgramKeyboardLayout("", KeyboardLayoutActivate), nullptr);
    QCOMPARE(LoadProgramKeyboardLayout(nullptr, KeyboardLayoutActivate), nullptr);
    // Loading it again does not put a second layer on top of the first.
    QCOMPARE(qApp->findChildren<RussianKeyboardFilter*>().size(), 1);
    // One press still gives one letter, so the refused loads left the layout in force. A doubled
    // filter might not show here, since Cyrillic text passes unchanged, which is why the filters
    // are counted above.
    QTest::keyClicks(edit_.get(), QStringLiteral("f"));
    QCOMPARE(edit_->text(), U("а"));
}

void TestKeyboardLayout::territoryFilterTakesLatinKeysAsCyrillic()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("city.dat"));
    // Of these names only Москва contains "мос"; Смоленск and Мурманск share letters with it but
    // must be filtered out.
    QVERIFY(support::WriteTerritoryFile(file,
                                        {{U("Мурманск"), 1.3, 1.0},
                                         {U("Москва"), 2.0, 1.2},
                                         {U("Смоленск"), 1.5, 0.9},
                                         {U("Прочие населенные пункты"), 0.5, 0.3}}));

    QString filterText;
    // No model has -1 rows, so the later comparison fails if the callback never gets as far as
    // counting.
    int rows = -1;
    // Registered before SelectTerritory is called, because that call blocks until the dialog
    // closes.
    uitest::WhenModalOpen([&](QWidget* dialog) {
        auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("Filter"));
        QVERIFY(filter);
        // The filter has the focus as soon as the dialog opens, so a user can type without
        // clicking first.
        QCOMPARE(QApplication::focusWidget(), filter);
        QTest::keyClicks(filter, QStringLiteral("vjc"));  // the keys of "мос"
        filterText = filter->text();
        rows =
            dialog->findChild<QAbstractItemView*>(QStringLiteral("SelList"))->model()->rowCount();
        // Return accepts the dialog, so the filter text and the row count are read before it. The
        // row it takes is Москва, whose first coefficient, 2.0, comes back in k1.
        QTest::keyClick(filter, Qt::Key_Return);
    });
    std::string name;
    double k1 = 0, k2 = 0;
    QVERIFY(SelectTerritory(name, k1, k2, file.toStdString()));
    QCOMPARE(filterText, U("мос"));
    QCOMPARE(rows, 2);  // Москва, and the "прочие" row that is always shown
    QCOMPARE(QString::fromStdString(name), U("Москва"));
    QCOMPARE(k1, 2.0);
}

// Written out by hand because the layout has to be loaded before RunTests creates the
// QApplication.
int main(int argc, char** argv)
{
    // As start-up does it: before the application object exists.
    char layoutName[KeyboardLayoutNameLength] = "00000419";
    LoadProgramKeyboardLayout(layoutName, KeyboardLayoutActivate);
#if defined(Q_OS_WIN)
    // The layer under test also where Windows types Russian itself.
    InstallRussianKeyboardFilter();
#endif
    return uitest::RunTests<QApplication, TestKeyboardLayout>(argc, argv, __FILE__);
}

#include "test_keyboard_layout.moc"
