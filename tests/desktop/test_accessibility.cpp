// SPDX-License-Identifier: MIT
// The window as a screen reader follows it, with Qt's AT-SPI bridge active
// (run through xvfb_openbox.sh and atspi_session.sh): the events that tell of
// each change, caught in the process by an update handler, and the window read
// once by an AT-SPI client over the bus (atspi_probe.py), where the premium's
// change arrives as a change of its name.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "dialogs/uSelCity.h"
#include "fakes/scripted_selections.h"
#include "support/scripted_window.h"
#include "support/territory_file_writer.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

using support::U;

struct Caught {
    QAccessible::Event Type;
    QObject* Object;
    QString Text;  // the name, or for a change of description the description
};

std::vector<Caught> caught;

void Catch(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    const auto text = event->type() == QAccessible::DescriptionChanged ? QAccessible::Description
                                                                       : QAccessible::Name;
    caught.push_back({event->type(), event->object(), iface ? iface->text(text) : QString()});
}

// Catches the events sent while it lives; the bridge gets none meanwhile.
struct CatchEvents {
    CatchEvents()
    {
        caught.clear();
        QAccessible::installUpdateHandler(Catch);
    }
    ~CatchEvents() { QAccessible::installUpdateHandler(nullptr); }
    CatchEvents(const CatchEvents&) = delete;
    CatchEvents& operator=(const CatchEvents&) = delete;
};

bool CaughtOne(QAccessible::Event type, QObject* object, const QString& text)
{
    for (const Caught& c : caught)
        if (c.Type == type && c.Object == object && c.Text == text)
            return true;
    return false;
}

int FocusEventsOf(QObject* object)
{
    int count = 0;
    for (const Caught& c : caught)
        count += c.Type == QAccessible::Focus && c.Object == object ? 1 : 0;
    return count;
}

QString Probe()
{
    return QFINDTESTDATA("atspi_probe.py");
}

QStringList ProbeArguments(const QString& mode)
{
    return {mode, QString::number(QCoreApplication::applicationPid())};
}

}  // namespace

class TestAccessibility : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { DropWindow(); }

    void changesAreAnnounced();
    void typingInTheFilterMovesNoFocus();
    void atSpiClientReadsTheWindow();
    void atSpiClientHearsThePremium();
};

void TestAccessibility::initTestCase()
{
    support::UseRussianLocale();
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "runs on an X server: start it through xvfb_openbox.sh and atspi_session.sh");
    QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000),
             "Qt's AT-SPI bridge did not come up: start the test through atspi_session.sh");
}

void TestAccessibility::init()
{
    MakeWindow();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TestAccessibility::changesAreAnnounced()
{
    const CatchEvents events;
    CalculateWorkedPremium();
    // The premium by its name without padding, each choice by its description.
    QVERIFY(CaughtOne(QAccessible::NameChanged, window_->Itogo, U("4633,20")));
    QVERIFY(
        CaughtOne(QAccessible::DescriptionChanged, window_->Button1, window_->BaseLabel->text()));
    QVERIFY(
        CaughtOne(QAccessible::DescriptionChanged, window_->BaseLabel, window_->BaseLabel->text()));
    QVERIFY(
        CaughtOne(QAccessible::DescriptionChanged, window_->Button3, window_->MestoLabel->text()));
    window_->Button2->click();
    QVERIFY(CaughtOne(QAccessible::NameChanged, window_->Itogo, U("0,00")));
    QVERIFY(CaughtOne(QAccessible::DescriptionChanged, window_->Button1, QString()));
}

void TestAccessibility::typingInTheFilterMovesNoFocus()
{
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("city.dat"));
    QVERIFY(support::WriteTerritoryFile(
        file, {{U("Москва"), 1.8, 1.5}, {U("Мурманск"), 1.5, 1}, {U("Прочие города"), 1, 1}}));
    int whileTyping = -1, inTheList = -1;
    QString focusedWhileTyping;
    uitest::WhenModalOpen([&](QWidget* opened) {
        auto* dialog = static_cast<TfrmSelCity*>(opened);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->Filter);
        {
            const CatchEvents events;
            uitest::TypeText(dialog->Filter, U("м"));
            QTest::keyClick(dialog->Filter, Qt::Key_Down);
            uitest::TypeText(dialog->Filter, U("у"));
            whileTyping = FocusEventsOf(dialog->SelList);
        }
        QCOMPARE(dialog->SelectedRow(), 0);
        QCOMPARE(QApplication::focusWidget(), dialog->Filter);
        // In the list itself a move is a move of the focus, and says so.
        dialog->SelList->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), dialog->SelList);
        dialog->Filter->clear();
        const CatchEvents events;
        QTest::keyClick(dialog->SelList, Qt::Key_Down);
        inTheList = FocusEventsOf(dialog->SelList);
        uitest::CloseModal(dialog);
    });
    std::string name;
    double k1 = 0, k2 = 0;
    QVERIFY(!SelectTerritory(name, k1, k2, file.toStdString(), window_.get()));
    QCOMPARE(whileTyping, 0);
    QCOMPARE(inTheList, 1);
}

void TestAccessibility::atSpiClientReadsTheWindow()
{
    CalculateWorkedPremium();
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), QStringList{Probe()} + ProbeArguments("tree"));
    // The bridge answers from this thread: keep the event loop running.
    QVERIFY(QTest::qWaitFor([&] { return probe.state() == QProcess::NotRunning; }, 60000));
    QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto has = [&lines](const QString& line) { return lines.contains(line); };
    const QString title = U("Расчет тарифа по ОСАГО (2006г.)");
    QVERIFY2(has(U("1\tframe\t%1\t\t").arg(title)), qPrintable(lines.join('\n')));
    QVERIFY(has(U("2\tcombo box\t3\t\tКласс по выплатам для ТС:")));
    const QString vehicle = window_->BaseLabel->text();
    QVERIFY(has(U("2\tpush button\tТип ТС -->\t%1\t").arg(vehicle)));
    QVERIFY(has(U("2\tlabel\tТип ТС\t%1\t").arg(vehicle)));
    // The premium is described by its make-up, a line for each factor.
    const QString makeup = window_->Itogo->accessibleDescription();
    QVERIFY(makeup.startsWith(U("Тариф: 4633,20 руб.\nТБ, базовая ставка: ")));
    QVERIFY2(has(U("2\tlabel\t4633,20\t%1\t").arg(QString(makeup).replace('\n', "\\n"))),
             qPrintable(lines.join('\n')));
    // No blank label: Warnings is left out.
    for (const QString& line : lines)
        QVERIFY2(!line.startsWith(U("2\tlabel\t ")) && !line.startsWith(U("2\tlabel\t\t")),
                 qPrintable(line));
}

void TestAccessibility::atSpiClientHearsThePremium()
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
                QStringList{Probe()} + ProbeArguments("wait") + QStringList{U("4633,20"), "30"});
    QVERIFY(QTest::qWaitFor([&] { return probe.canReadLine(); }, 30000));
    QCOMPARE(probe.readLine().trimmed(), QByteArray("ready"));
    // The bridge learns of a new listener a moment later: calculate anew until
    // the change is heard, or the probe gives up.
    while (probe.state() != QProcess::NotRunning) {
        window_->Button2->click();
        CalculateWorkedPremium();
        QTest::qWait(200);
    }
    QVERIFY2(probe.exitCode() == 0, "no change of name to 4633,20 came over AT-SPI");
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(),
             U("object:property-change:accessible-name\tlabel\t4633,20"));
}

UITEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
