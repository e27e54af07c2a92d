// SPDX-License-Identifier: MIT
// The scale of the whole design as the desktop sets it: with a larger desktop
// text the window and its dialogs grow as with a higher dpi, and however large
// the scale asked for, they fit the screen. The run tells what it expects:
// OSAGO_TEST_SCALE the scale (unset: whatever fits), OSAGO_TEST_AT_BOUND=1 that
// the screen is too small for the scale asked for, so the largest window fills
// its available area.

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

#include "dialogs/uSelBase.h"
#include "dialogs/uSelCity.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"
#include "support/scripted_window.h"
#include "support/text.h"

namespace {

using DialogMaker = std::function<std::unique_ptr<QWidget>(QWidget* parent)>;

template <class Dialog> DialogMaker Maker()
{
    return [](QWidget* parent) { return std::make_unique<Dialog>(parent); };
}

// Every dialog that the window opens, the territory one over no file.
const std::pair<const char*, DialogMaker> Dialogs[] = {
    {"vehicle type", Maker<TfrmSelbase>()},
    {"age and experience", Maker<TfrmSelExp>()},
    {"power", Maker<TfrmSelPower>()},
    {"period", Maker<TfrmSelPeriod>()},
    {"term", Maker<TfrmSelSrok>()},
    {"territory",
     [](QWidget* parent) {
         return std::make_unique<TfrmSelCity>("/nonexistent/Towns/city.dat", parent);
     }},
};

int S(double scale, int designed)
{
    return static_cast<int>(std::lround(designed * scale));
}

// The resident memory of this process in megabytes, -1 where unknown.
long ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

}  // namespace

class TestDesignScale : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { support::UseRussianLocale(); }
    void init() { MakeWindow(); }
    void cleanup() { DropWindow(); }

    // Every text and size of the window and of a dialog at the expected scale,
    // not only some of them.
    void wholeDesignAtTheScale()
    {
        if (qEnvironmentVariableIsEmpty("OSAGO_TEST_SCALE"))
            QSKIP("the run expects no particular scale");
        const double scale = qEnvironmentVariable("OSAGO_TEST_SCALE").toDouble();
        QVERIFY(std::abs(window_->Scale() - scale) < 1e-9);
        QCOMPARE(window_->size(), QSize(S(scale, 538), S(scale, 374)));
        QCOMPARE(QFontInfo(window_->font()).pixelSize(), S(scale, 11));
        QCOMPARE(QFontInfo(window_->findChild<QLabel*>("BaseLabel")->font()).pixelSize(),
                 S(scale, 13));
        QCOMPARE(QFontInfo(window_->findChild<QLabel*>("Label1")->font()).pixelSize(),
                 S(scale, 19));
        for (QWidget* control : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const int pixels = QFontInfo(control->font()).pixelSize();
            QVERIFY2(pixels == S(scale, 11) || pixels == S(scale, 13) || pixels == S(scale, 19),
                     qPrintable(control->objectName() + QStringLiteral(": %1").arg(pixels)));
        }
        TfrmSelbase dialog(window_.get());
        QCOMPARE(dialog.size(), QSize(S(scale, 681), S(scale, 292)));
        QCOMPARE(QFontInfo(dialog.font()).pixelSize(), S(scale, 11));
    }

    void withinTheScreen_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::newRow("main window") << -1;
        for (int d = 0; d < int(std::size(Dialogs)); ++d)
            QTest::newRow(Dialogs[d].first) << d;
    }

    // Shown, the window and each dialog lie within the screen's available
    // area, and the memory they take stays that of a small program.
    void withinTheScreen()
    {
        QFETCH(int, dialog);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        std::unique_ptr<QWidget> shown;
        QWidget* checked = window_.get();
        if (dialog >= 0) {
            shown = Dialogs[dialog].second(window_.get());
            shown->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
            checked = shown.get();
        }
        // The main window is placed before it has a frame, so its inside is
        // what is kept on the screen; a dialog is centred with its frame.
        const QRect room = checked->screen()->availableGeometry();
        const QRect place = dialog >= 0 ? checked->frameGeometry() : checked->geometry();
        QVERIFY2(room.contains(place),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(room.width())
                                .arg(room.height())));
        const long megabytes = ResidentMegabytes();
        QVERIFY2(megabytes < 400, qPrintable(QString::number(megabytes)));
    }

    // Where the screen bounds the scale, the scale is cut no further than it
    // must: the widest dialog or the tallest window fills the area in one way.
    void boundedNoFurtherThanTheScreen()
    {
        if (qEnvironmentVariable("OSAGO_TEST_AT_BOUND") != QLatin1String("1"))
            QSKIP("the screen does not bound this run's scale");
        const QRect room = window_->screen()->availableGeometry();
        TfrmSelbase widest(window_.get());
        const double across = widest.width() / double(room.width());
        const double down = window_->height() / double(room.height());
        QVERIFY2(std::max(across, down) > 0.9,
                 qPrintable(QStringLiteral("%1 %2").arg(across).arg(down)));
    }
};

UITEST_MAIN(TestDesignScale)
#include "test_design_scale.moc"
