// SPDX-License-Identifier: MIT
// The window as a screen reader follows it, with Qt's AT-SPI bridge active
// (run through xvfb_openbox.sh and atspi_session.sh): the events that tell of
// each change, caught in the process by an update handler, and the window read
// by an AT-SPI client over the bus (atspi_probe.py) as a screen reader reads
// it: the premium reached by the keyboard, labelled «Тариф:» and named with its
// unit, and each new premium shown as a notification, which Orca speaks
// wherever the focus is (it drops the name changes of labels, and of anything
// without the focus; Qt 6.4 sends nothing for an alert event).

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
#include "dialogs/uSelPower.h"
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

int EventsOf(QAccessible::Event type, QObject* object)
{
    int count = 0;
    for (const Caught& c : caught)
        count += c.Type == type && c.Object == object ? 1 : 0;
    return count;
}

int FocusEventsOf(QObject* object)
{
    return EventsOf(QAccessible::Focus, object);
}

// What the window tells screen readers of its premium: the notification shown.
QObject* NewsOf(QWidget* window)
{
    return window->findChild<QObject*>(QStringLiteral("Announcement"));
}

QString Told(QObject* news)
{
    return QAccessible::queryAccessibleInterface(news)->text(QAccessible::Name);
}

QString Probe()
{
    return QFINDTESTDATA("atspi_probe.py");
}

QStringList ProbeArguments(const QString& mode)
{
    return {mode, QString::number(QCoreApplication::applicationPid())};
}

// Starts the probe waiting for EVENT from an object named NAME; true once it listens.
bool StartWaiting(QProcess& probe, const QString& event, const QString& name)
{
    probe.start(QStringLiteral("/usr/bin/python3"),
                QStringList{Probe()} + ProbeArguments("wait") + QStringList{event, name, "30"});
    return QTest::qWaitFor([&] { return probe.canReadLine(); }, 30000)
        && probe.readLine().trimmed() == "ready";
}

}  // namespace

class TestAccessibility : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { DropWindow(); }

    void changesAreAnnounced();
    void premiumToldOncePerActionWhenActive();
    void typingInTheFilterMovesNoFocus();
    void atSpiClientReadsTheWindow();
    void atSpiClientReachesThePremium();
    void atSpiClientHearsThePremium();
    void listDialogTellsItsFocusedRow();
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
    QVERIFY(CaughtOne(QAccessible::NameChanged, window_->Itogo, U("4633,20 руб.")));
    QVERIFY(
        CaughtOne(QAccessible::DescriptionChanged, window_->Button1, window_->BaseLabel->text()));
    QVERIFY(
        CaughtOne(QAccessible::DescriptionChanged, window_->BaseLabel, window_->BaseLabel->text()));
    QVERIFY(
        CaughtOne(QAccessible::DescriptionChanged, window_->Button3, window_->MestoLabel->text()));
    window_->Button2->click();
    QVERIFY(CaughtOne(QAccessible::NameChanged, window_->Itogo, U("0,00 руб.")));
    QVERIFY(CaughtOne(QAccessible::DescriptionChanged, window_->Button1, QString()));
}

void TestAccessibility::premiumToldOncePerActionWhenActive()
{
    QObject* news = NewsOf(window_.get());
    QVERIFY(news);
    QCOMPARE(QAccessible::queryAccessibleInterface(news)->role(), QAccessible::Notification);
    const CatchEvents events;
    // Five choices, the vehicle's recomputing twice, told after the action as one.
    CalculateWorkedPremium();
    QCOMPARE(EventsOf(QAccessible::ObjectShow, news), 0);
    QTRY_COMPARE(EventsOf(QAccessible::ObjectShow, news), 1);
    QCOMPARE(Told(news), U("Тариф: 4633,20 руб."));
    // The same amount again is not told again.
    window_->Button2->click();
    CalculateWorkedPremium();
    QTest::qWait(100);
    QCOMPARE(EventsOf(QAccessible::ObjectShow, news), 1);

    // While another window is active (a dialog closing, say), nothing is told;
    // when this one is active again, the amount is.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window_->Button2->click();
    QTest::qWait(100);
    QCOMPARE(EventsOf(QAccessible::ObjectShow, news), 1);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_COMPARE(EventsOf(QAccessible::ObjectShow, news), 2);
    QCOMPARE(Told(news), U("Тариф: 0,00 руб."));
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
    QVERIFY(has(U("2\tpush button\tТип ТС\t%1\t").arg(vehicle)));
    QVERIFY(has(U("2\tlabel\tТип ТС\t%1\t").arg(vehicle)));
    // The premium with its unit, labelled by «Тариф:», described by its make-up,
    // a line for each factor.
    const QString makeup = window_->Itogo->accessibleDescription();
    QVERIFY(makeup.startsWith(U("Тариф: 4633,20 руб.\nТБ, базовая ставка: ")));
    QVERIFY2(has(U("2\tlabel\t4633,20 руб.\t%1\tТариф:").arg(QString(makeup).replace('\n', "\\n"))),
             qPrintable(lines.join('\n')));
    int premiums = 0;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        premiums += f.value(2) == U("4633,20 руб.") ? 1 : 0;
        // No blank label (Warnings is left out), no button heard with an arrow.
        QVERIFY2(!line.startsWith(U("2\tlabel\t ")) && !line.startsWith(U("2\tlabel\t\t")),
                 qPrintable(line));
        if (f.value(1) == QLatin1String("push button"))
            QVERIFY2(!f.value(2).contains(QLatin1String("-->")) && !f.value(2).isEmpty(),
                     qPrintable(line));
    }
    QCOMPARE(premiums, 1);
}

void TestAccessibility::atSpiClientReachesThePremium()
{
    CalculateWorkedPremium();
    QProcess probe;
    QVERIFY(StartWaiting(probe, "object:state-changed:focused", U("4633,20 руб.")));
    // Shift+Tab from the first stop goes to the last, the premium; again until
    // the bridge, which learns of a new listener a moment later, tells it.
    while (probe.state() != QProcess::NotRunning) {
        window_->Button1->setFocus();
        QTest::keyClick(window_->Button1, Qt::Key_Backtab);
        QTRY_COMPARE(QApplication::focusWidget(), window_->Itogo);
        QTest::qWait(200);
    }
    QVERIFY2(probe.exitCode() == 0, "the premium's focus did not come over AT-SPI");
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(),
             U("object:state-changed:focused\tlabel\t4633,20 руб.\tТариф:"));
}

void TestAccessibility::atSpiClientHearsThePremium()
{
    QProcess probe;
    QVERIFY(StartWaiting(probe, "object:state-changed:showing", U("Тариф: 4633,20 руб.")));
    // Calculate anew until the notification is heard, or the probe gives up;
    // each amount is told after its action, so the zero between is told too.
    while (probe.state() != QProcess::NotRunning) {
        window_->Button2->click();
        QTest::qWait(100);
        CalculateWorkedPremium();
        QTest::qWait(200);
    }
    QVERIFY2(probe.exitCode() == 0,
             qPrintable(U("no notification of 4633,20 руб. came over AT-SPI: ")
                        + QString::fromUtf8(probe.readAllStandardError())));
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(),
             U("object:state-changed:showing\tnotification\tТариф: 4633,20 руб."));
}

void TestAccessibility::listDialogTellsItsFocusedRow()
{
    const QString defaultRow = U("Свыше 70 до 100 л.с. включительно, 1");
    QProcess probe;
    QVERIFY(StartWaiting(probe, "object:state-changed:focused", defaultRow));
    QString heard, named, told;
    uitest::WhenModalOpen([&](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>(QStringLiteral("SelList"));
        QTRY_COMPARE(QApplication::focusWidget(), list);
        named = QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
        {
            // A move tells of the row, by its index among the list's children.
            // (Keys reach the program through the bridge, a moment later.)
            const CatchEvents events;
            QTest::keyClick(list, Qt::Key_Down);
            QTRY_VERIFY(FocusEventsOf(list) > 0);
            for (const Caught& c : caught)
                if (c.Type == QAccessible::Focus && c.Object == list)
                    told = c.Text;
        }
        // Back and forth until the probe, listening meanwhile, heard the row.
        while (probe.state() != QProcess::NotRunning) {
            QTest::keyClick(list, Qt::Key_Up);
            QTest::qWait(200);
            QTest::keyClick(list, Qt::Key_Down);
        }
        heard = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        uitest::CloseModal(dialog);
    });
    std::string caption;
    double km = 0;
    QVERIFY(!SelectPower(caption, km, window_.get()));
    QCOMPARE(named, U("Выберите мощность автомобиля"));
    QCOMPARE(told, U("Свыше 100 до 120 л.с. включительно, 1,3"));
    QCOMPARE(heard, U("object:state-changed:focused\tlist item\t%1").arg(defaultRow));
}

UITEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
