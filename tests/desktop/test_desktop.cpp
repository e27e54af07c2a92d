// SPDX-License-Identifier: MIT
// The calculator window and its dialogs on a real X server with a window
// manager (run through xvfb_openbox.sh): the dialogs belong to the window and
// are minimised with it, their frames are centred on the window's screen, the
// whole area of a check box takes the mouse, the vehicle dialog fits its
// columns, the window's icon name is its title, and the ICCCM names of every
// window are UTF-8. The offscreen platform has no frames and no X properties.

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "app/x11_window_names.h"
#include "choices.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

using support::U;

// What xprop tells of one property of a window: "NAME(TYPE) = value", or
// "NAME:  not found.".
QString XProperty(WId window, const char* name)
{
    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // UTF-8 texts as they are
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name)});
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("xprop did not answer");
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

// The window id that a WINDOW property names, 0 when none.
WId WindowIn(const QString& property)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(property);
    return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
}

// The window manager frames a window some time after it is mapped.
bool WaitForFrame(QWidget* window)
{
    return QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); },
                           10000);
}

// The frame that the window manager drew around a window, as the X server has
// it: the window's place and size (xwininfo) grown by its _NET_FRAME_EXTENTS.
// Invalid while the window has no frame.
QRect FrameOnServer(WId window)
{
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
            .match(XProperty(window, "_NET_FRAME_EXTENTS"));
    if (!extents.hasMatch())
        return {};
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    xwininfo.waitForFinished(10000);
    const QString info = QString::fromUtf8(xwininfo.readAllStandardOutput());
    const auto value = [&info](const char* label) {
        const QRegularExpression line(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return line.match(info).captured(1).toInt();
    };
    const int left = extents.captured(1).toInt(), right = extents.captured(2).toInt();
    const int top = extents.captured(3).toInt(), bottom = extents.captured(4).toInt();
    return {value("Absolute upper-left X") - left, value("Absolute upper-left Y") - top,
            value("Width") + left + right, value("Height") + top + bottom};
}

// The frame once the manager has drawn it and stopped moving it; invalid when
// it never came.
QRect SettledFrame(WId window)
{
    QRect last;
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(100);
        const QRect now = FrameOnServer(window);
        if (now.isValid() && now == last)
            return now;
        last = now;
    }
    return {};
}

// The look a check box is drawn with, as its own paintEvent asks for it.
struct CheckBoxLook : QCheckBox {
    static QStyleOptionButton Of(const QCheckBox* box)
    {
        QStyleOptionButton option;
        (box->*(&CheckBoxLook::initStyleOption))(&option);
        return option;
    }
};

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogsBelongToTheWindow_data();
    void dialogsBelongToTheWindow();
    void minimisingTheDialogHidesTheWindowToo();
    void dialogFramesAreCentredOnTheScreen_data();
    void dialogFramesAreCentredOnTheScreen();
    void wholeCheckBoxAreaTakesTheMouse_data();
    void wholeCheckBoxAreaTakesTheMouse();
    void vehicleDialogFitsItsColumns_data();
    void vehicleDialogFitsItsColumns();
    void iconNameIsTheTitle();
    void legacyNamesAreUtf8_data();
    void legacyNamesAreUtf8();

private:
    // Presses the window's `button` and runs `drive` in the dialog it opens.
    void OpenFrom(const char* button, std::function<void(QWidget*)> drive);

    std::unique_ptr<TfrmMain> window_;
    uitest::ModalWatchdog watchdog_;
};

void TestDesktop::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "runs on an X server with a window manager: start it through xvfb_openbox.sh");
}

void TestDesktop::init()
{
    window_ = std::make_unique<TfrmMain>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY2(WaitForFrame(window_.get()), "the window manager gave the window no frame");
}

void TestDesktop::cleanup()
{
    window_.reset();
}

void TestDesktop::OpenFrom(const char* button, std::function<void(QWidget*)> drive)
{
    auto* press = window_->findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY(press);
    if (press == window_->Button5) {
        // Engine power is asked only of a passenger car: the dialog's default row.
        uitest::WhenModalOpen(
            [](QWidget* dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); });
        window_->Button1->click();
        QVERIFY(!window_->BaseLabel->text().isEmpty());
    }
    bool shown = false;
    uitest::WhenModalOpen([&](QWidget* dialog) {
        shown = true;
        drive(dialog);
        if (dialog->isVisible())
            uitest::CloseModal(dialog);
    });
    press->click();
    QVERIFY2(shown, "no dialog came up");
}

void TestDesktop::dialogsBelongToTheWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    for (const Choice& c : Choices)
        QTest::newRow(c.dialog) << QString::fromLatin1(c.button) << QString::fromLatin1(c.dialog);
}

void TestDesktop::dialogsBelongToTheWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QPointer<QWidget> opened;
    QString transientFor, type, name, motif;
    OpenFrom(qPrintable(button), [&](QWidget* d) {
        opened = d;
        name = d->objectName();
        transientFor = XProperty(d->winId(), "WM_TRANSIENT_FOR");
        type = XProperty(d->winId(), "_NET_WM_WINDOW_TYPE");
        motif = XProperty(d->winId(), "_MOTIF_WM_HINTS");
    });
    QCOMPARE(name, dialog);
    QVERIFY2(WindowIn(transientFor) == window_->winId(), qPrintable(transientFor));
    QVERIFY2(type.contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")), qPrintable(type));
    // The frame keeps its boxes: the Motif functions (second number) allow
    // minimising, maximising and closing.
    const QStringList hints = motif.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    QVERIFY2(hints.size() >= 2, qPrintable(motif));
    const unsigned functions = hints[1].trimmed().toUInt(nullptr, 16);
    constexpr unsigned Minimize = 0x8, Maximize = 0x10, Close = 0x20, All = 0x1;
    const unsigned boxes = Minimize | Maximize | Close;
    // With "all" set the bits listed are the functions taken away.
    const unsigned allowed = (functions & All) ? ~functions & boxes : functions & boxes;
    QVERIFY2(allowed == boxes, qPrintable(motif));
    // Still made and gone within the operation, though it had a parent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!opened);
    QVERIFY(window_->findChildren<QDialog*>().isEmpty());
}

namespace {

// What xwininfo tells of a window's map state: "IsViewable", "IsUnMapped", ...
QString MapState(WId window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    xwininfo.waitForFinished(10000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Map State: (\\w+)"))
            .match(QString::fromUtf8(xwininfo.readAllStandardOutput()));
    return m.captured(1);
}

}  // namespace

void TestDesktop::minimisingTheDialogHidesTheWindowToo()
{
    // The user's minimise box on the open dialog: the manager hides the
    // calculator window with it, instead of leaving a window that takes no input.
    QString windowState, dialogState;
    OpenFrom("Button4", [&](QWidget* d) {
        QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("windowminimize"), QString::number(d->winId())})
                == 0);
        (void)QTest::qWaitFor([&] { return MapState(d->winId()) != QLatin1String("IsViewable"); },
                              5000);
        (void)QTest::qWaitFor(
            [&] { return MapState(window_->winId()) != QLatin1String("IsViewable"); }, 2000);
        dialogState = MapState(d->winId());
        windowState = MapState(window_->winId());
    });
    QCOMPARE(dialogState, QStringLiteral("IsUnMapped"));
    QCOMPARE(windowState, QStringLiteral("IsUnMapped"));
}

void TestDesktop::dialogFramesAreCentredOnTheScreen_data()
{
    dialogsBelongToTheWindow_data();
}

void TestDesktop::dialogFramesAreCentredOnTheScreen()
{
    QFETCH(QString, button);
    // The calculator window elsewhere than in the middle, so that centring on
    // the window and centring on the screen differ.
    window_->move(20, 30);
    QVERIFY(QTest::qWaitFor([this] { return window_->frameGeometry().topLeft() == QPoint(20, 30); },
                            5000));
    QRect frame, inside, screen;
    OpenFrom(qPrintable(button), [&](QWidget* d) {
        frame = SettledFrame(d->winId());
        QVERIFY2(frame.isValid(), "the window manager gave the dialog no frame");
        inside = d->geometry();
        screen = window_->screen()->availableGeometry();
    });
    const QPoint off = frame.center() - screen.center();
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
             qPrintable(
                 QString("frame %1,%2 %3x%4 (inside at %5,%6) is off the centre of %7x%8 by %9,%10")
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(inside.x())
                     .arg(inside.y())
                     .arg(screen.width())
                     .arg(screen.height())
                     .arg(off.x())
                     .arg(off.y())));
}

void TestDesktop::wholeCheckBoxAreaTakesTheMouse_data()
{
    QTest::addColumn<QString>("box");
#define OSAGO_BOX_NAME(name, ...) #name,
    for (const char* name : {OSAGO_CHECK_BOXES(OSAGO_BOX_NAME)})
        QTest::newRow(name) << QString::fromLatin1(name);
#undef OSAGO_BOX_NAME
}

void TestDesktop::wholeCheckBoxAreaTakesTheMouse()
{
    QFETCH(QString, box);
    auto* check = window_->findChild<QCheckBox*>(box);
    QVERIFY(check);
    check->setEnabled(true);  // BukBox starts disabled
    const bool before = check->isChecked();
    const QPoint rightEnd(check->width() - 2, check->height() / 2);

    QTest::mouseMove(check, rightEnd);
    if (check->testAttribute(Qt::WA_Hover)) {
        QVERIFY(QTest::qWaitFor([check] { return check->underMouse(); }, 2000));
        QVERIFY2(CheckBoxLook::Of(check).state & QStyle::State_MouseOver,
                 "no hover look at the right end");
    }
    QTest::mousePress(check, Qt::LeftButton, Qt::NoModifier, rightEnd);
    QVERIFY2(check->isDown(), "a press at the right end does not push the box");
    QTest::mouseRelease(check, Qt::LeftButton, Qt::NoModifier, rightEnd);
    QCOMPARE(check->isChecked(), !before);
}

void TestDesktop::vehicleDialogFitsItsColumns_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("this desktop") << QString() << false;
    // A desktop style with a broad scroll bar and a large list font: the rows
    // grow with the font, so the list scrolls, and the captions narrow.
    QTest::newRow("broad scroll bar, large font")
        << QStringLiteral("QScrollBar:vertical { width: 40px; } QTableView { font: bold 16px; }")
        << true;
}

namespace {

QFont ItemFont(const QTableWidget* list, int row)
{
    const QTableWidgetItem* item = list->item(row, 0);
    return item->data(Qt::FontRole).isValid() ? item->font() : list->font();
}

// Every caption that the view shows cut short carries its full text on its
// whole row, and no other row has a tool tip. Returns the number cut.
int CheckCutCaptions(QTableWidget* list)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int cut = 0;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QString caption = list->item(r, 0)->text();
        const int room = list->visualRect(list->model()->index(r, 0)).width() - 2 * margin;
        const bool whole =
            QFontMetrics(ItemFont(list, r)).elidedText(caption, Qt::ElideRight, room) == caption;
        cut += whole ? 0 : 1;
        for (int c = 0; c < list->columnCount(); ++c) {
            const QTableWidgetItem* item = list->item(r, c);
            if (item && item->toolTip() != (whole ? QString() : caption)) {
                QTest::qFail(qPrintable(QString("row %1 column %2: tool tip \"%3\"")
                                            .arg(r)
                                            .arg(c)
                                            .arg(item->toolTip())),
                             __FILE__, __LINE__);
                return cut;
            }
        }
    }
    return cut;
}

}  // namespace

void TestDesktop::vehicleDialogFitsItsColumns()
{
    QFETCH(QString, styleSheet);
    QFETCH(bool, scrolls);
    qApp->setStyleSheet(styleSheet);
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    OpenFrom("Button1", [&](QWidget* d) {
        auto* list = d->findChild<QTableWidget*>(QStringLiteral("SelList"));
        QVERIFY(list);
        QCOMPARE(d->size(), QSize(681, 292));  // the designed inside
        QCOMPARE(list->verticalScrollBar()->isVisible(), scrolls);
        QVERIFY2(!list->horizontalScrollBar()->isVisible(),
                 "a horizontal scroll bar at the designed size");
        QCOMPARE(list->columnWidth(1), 85);
        QCOMPARE(list->columnWidth(2), 70);
        QCOMPARE(list->columnWidth(0), std::min(500, list->viewport()->width() - 85 - 70));
        QCOMPARE(CheckCutCaptions(list), 0);
        const QString trailers =
            U("Прицепы к тракторам, самоходным дорожно-строительным и иным машинам");
        QCOMPARE(list->item(14, 0)->text(), trailers);
        const bool narrowed = ItemFont(list, 14) != list->font();
        QCOMPARE(narrowed, scrolls);

        // Made wider, the first column takes the room, the captions get their
        // font back, and the tool tips follow what is cut now.
        d->resize(1000, 400);
        QVERIFY(QTest::qWaitFor([list] { return list->columnWidth(0) == 500 + 1000 - 681; }, 5000));
        QCOMPARE(CheckCutCaptions(list), 0);
        QCOMPARE(ItemFont(list, 14), list->font());
    });
}

void TestDesktop::iconNameIsTheTitle()
{
    const QString title = U("Расчет тарифа по ОСАГО (2006г.)");
    QCOMPARE(XProperty(window_->winId(), "_NET_WM_ICON_NAME"),
             "_NET_WM_ICON_NAME(UTF8_STRING) = \"" + title + "\"");
    QCOMPARE(XProperty(window_->winId(), "_NET_WM_NAME"),
             "_NET_WM_NAME(UTF8_STRING) = \"" + title + "\"");
}

void TestDesktop::legacyNamesAreUtf8_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("frmMain") << QString();
    for (const Choice& c : Choices)
        QTest::newRow(c.dialog) << QString::fromLatin1(c.button);
}

void TestDesktop::legacyNamesAreUtf8()
{
    // The ICCCM names as the program writes them, from the first mapping on.
    QFETCH(QString, button);
    X11WindowNames names;
    qApp->installEventFilter(&names);
    window_ = std::make_unique<TfrmMain>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const auto expect = [](const char* property, const QString& text) {
        return QString::fromLatin1(property) + "(UTF8_STRING) = \"" + text + "\"";
    };
    QString title, wmName, wmIconName;
    const auto read = [&](QWidget* w) {
        title = w->windowTitle();
        wmName = XProperty(w->winId(), "WM_NAME");
        wmIconName = XProperty(w->winId(), "WM_ICON_NAME");
    };
    if (!button.isEmpty()) {
        OpenFrom(qPrintable(button), read);
        QCOMPARE(wmName, expect("WM_NAME", title));
        QCOMPARE(wmIconName, expect("WM_ICON_NAME", title));
        return;
    }
    read(window_.get());
    QCOMPARE(wmName, expect("WM_NAME", U("Расчет тарифа по ОСАГО (2006г.)")));
    QCOMPARE(wmIconName, expect("WM_ICON_NAME", U("Расчет тарифа по ОСАГО (2006г.)")));
    // Qt writes WM_NAME again at a change of the title, and of its [*] mark.
    window_->setWindowTitle(U("Изменён[*]"));
    window_->setWindowModified(true);
    window_->setWindowIconText(U("Значок"));
    read(window_.get());
    QCOMPARE(wmName, expect("WM_NAME", U("Изменён*")));
    QCOMPARE(wmIconName, expect("WM_ICON_NAME", U("Значок")));
}

UITEST_MAIN(TestDesktop)
#include "test_desktop.moc"
