// SPDX-License-Identifier: MIT
// F1 in the main window: the Russian help, modal over the window, read-only,
// telling every coefficient, why the premium can be 0 and where the territory
// file lies; closed by Escape, by its button or by its close box.

#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>

#include "support/scripted_window.h"
#include "support/text.h"
#include "support/uitest.h"
#include "tables/territory_file.h"
#include "window/help_dialog.h"
#include "window/uMain.h"

namespace {

using support::U;

enum class Closing { Escape, Button, CloseBox };

}  // namespace

Q_DECLARE_METATYPE(Closing)

class TestWindowHelp : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void init()
    {
        MakeWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() { DropWindow(); }

    void f1OpensTheHelp_data();
    void f1OpensTheHelp();
    void helpTellsWhatMatters();
};

void TestWindowHelp::f1OpensTheHelp_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::newRow("Escape") << Closing::Escape;
    QTest::newRow("«Закрыть»") << Closing::Button;
    QTest::newRow("close box") << Closing::CloseBox;
}

void TestWindowHelp::f1OpensTheHelp()
{
    QFETCH(Closing, closing);
    QString title, typedInto;
    QWidget* parent = nullptr;
    bool textFocused = false;
    uitest::WhenModalOpen([&](QWidget* opened) {
        auto* help = qobject_cast<HelpDialog*>(opened);
        QVERIFY(help);
        title = help->windowTitle();
        parent = help->parentWidget();
        textFocused = QApplication::focusWidget() == help->Text;
        // Read-only: typing changes nothing.
        const QString before = help->Text->toPlainText();
        QTest::keyClicks(help->Text, QStringLiteral("abc"));
        QTest::keyClick(help->Text, Qt::Key_Delete);
        typedInto = help->Text->toPlainText() == before ? QString() : help->Text->toPlainText();
        switch (closing) {
        case Closing::Escape: QTest::keyClick(help->Text, Qt::Key_Escape); break;
        case Closing::Button: QTest::mouseClick(help->CloseButton, Qt::LeftButton); break;
        case Closing::CloseBox: uitest::CloseModal(help); break;
        }
    });
    // From any control of the window; the choices stay as they were.
    window_->Button3->setFocus();
    QTest::keyClick(window_->Button3, Qt::Key_F1);
    QCOMPARE(title, U("Справка — Расчет тарифа по ОСАГО 2006"));
    QCOMPARE(parent, window_.get());
    QVERIFY(textFocused);
    QCOMPARE(typedInto, QString());
    QVERIFY(!window_->findChild<HelpDialog*>());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(selections_->Opened().empty());
}

void TestWindowHelp::helpTellsWhatMatters()
{
    HelpDialog help(window_.get());
    const QString text = help.Text->toPlainText();
    // Every coefficient by its name, the zero, the cap and the territory file
    // where this program reads it, with the way to make one.
    for (const char* part :
         {"Kt", "Kbm", "Kvs", "Ko", "Km", "Ks", "Kp", "Kn", "Почему тариф равен 0",
          "базовых ставок", "citydat build towns.csv city.dat", "Новый расчет", "Ctrl+Shift+C",
          "Ctrl+Z"})
        QVERIFY2(text.contains(U(part)), part);
    QVERIFY(text.contains(
        QString::fromStdString(std::filesystem::weakly_canonical(TerritoryFilePath()).string())));
    QVERIFY(help.Text->isReadOnly());
    QCOMPARE(help.CloseButton->text(), U("Закрыть"));
}

UITEST_MAIN(TestWindowHelp)
#include "test_window_help.moc"
