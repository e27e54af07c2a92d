// SPDX-License-Identifier: MIT
// The main window as laid out: every control with its kind, text, place, font,
// colours and tab order, and the window's own settings.

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

#include "dialogs/uSelExp.h"
#include "fakes/scripted_selections.h"
#include "support/scripted_window.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/uMain.h"

namespace {

enum class Kind { CheckBox, Button, Label, ComboBox };
enum class Face { Window, Choice, Total };  // 11 px regular, 13 px bold, 19 px bold

using support::U;

const QColor Green(0, 128, 0);

// The run's dots per inch: OSAGO_TEST_DPI, 96 without it. The window is laid
// out at 96, so every designed place, size and text height is expected at the
// run's dpi over 96.
int TestDpi()
{
    const int dpi = qEnvironmentVariableIntValue("OSAGO_TEST_DPI");
    return dpi > 0 ? dpi : 96;
}
double TestScale()
{
    return TestDpi() / 96.0;
}
int S(int designed)
{
    return static_cast<int>(std::lround(designed * TestScale()));
}
QRect S(QRect designed)
{
    return {S(designed.x()), S(designed.y()), S(designed.width()), S(designed.height())};
}

// The cycle of controls that Tab reaches, started at Button1, the first.
QStringList TabCycle(QWidget* window)
{
    QStringList chain;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->parentWidget() == window && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
    const auto first = chain.indexOf(QStringLiteral("Button1"));
    if (first > 0)
        chain = chain.mid(first) + chain.mid(0, first);
    return chain;
}
const QColor Red(255, 0, 0);

// The order Tab takes through the window, from Button1; of the labels only the
// premium takes the focus, last, so that a screen reader reaches it.
#define OSAGO_TAB_NAME(name) #name,
const QStringList TabOrder{OSAGO_TAB_ORDER(OSAGO_TAB_NAME)};
#undef OSAGO_TAB_NAME

}  // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Face)

class TestWindowLayout : public support::ScriptedWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screen that the window opens on has the run's dpi, whatever the primary one has.
        const QScreen* screen = QGuiApplication::screenAt(QPoint(260, 206));
        QVERIFY(screen);
        QCOMPARE(screen->logicalDotsPerInch(), qreal(TestDpi()));
    }
    void init() { MakeWindow(); }
    void cleanup() { DropWindow(); }

    void controls_data();
    void controls();
    void tabOrderSkipsLabelsAndFollowsTheLayout();
    void tabKeyWalksTheEnabledControls();
    void window();
    void fontFace();
    void icon();
    void classListItems();
    void onlyInostrannoeHasAHint();
    void choiceLabelsWrapAndClipAtTheirHeight();
    void itogoSizesItselfToItsText();
    void warningsIsFourRedBlanks();
    void controlsKeepTheirPlacesOnResize();
    void enterPressesOnlyTheFocusedButton();
    void escapeDoesNothing();
    void dialogsShareTheWindowsScaleAndFace();
};

void TestWindowLayout::controls_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<Face>("face");
    QTest::addColumn<QColor>("textColour");  // invalid: the window's text colour
    QTest::addColumn<bool>("whiteBox");      // white background of its own
    QTest::addColumn<bool>("enabled");

    const QColor own;
    const auto box = [&](const char* name, const char* caption, int left, int top, int width,
                         bool enabled = true) {
        QTest::newRow(name) << Kind::CheckBox << U(caption) << QRect(left, top, width, 17)
                            << Face::Window << own << false << enabled;
    };
    box("Inostrannoe", "Транспортное средство иностранного государства", 8, 3, 286);
    box("BukBox", "Беларусь, Украина или Казахстан", 8, 19, 209, false);
    box("NoLimit", "Нет ограничения на кол-во лиц, допущеных к вождению (Ko)", 8, 36, 330);
    box("KnBox", "Есть грубые нарушения", 8, 53, 153);
    box("JurLico", "Юридическое лицо", 352, 3, 153);
    box("Transit", "Следует транзитом", 352, 25, 153);

    QTest::newRow("TSClassLabel") << Kind::Label << U("Класс по выплатам для ТС:")
                                  << QRect(336, 56, 141, 13) << Face::Window << own << false
                                  << true;
    QTest::newRow("KbmBox") << Kind::ComboBox << U("3") << QRect(481, 52, 50, 21) << Face::Window
                            << own << false << true;

    const auto choice = [&](const char* button, const char* caption, int top, const char* label,
                            int labelTop, int labelHeight) {
        QTest::newRow(button) << Kind::Button << U(caption) << QRect(14, top, 118, 25)
                              << Face::Window << own << false << true;
        QTest::newRow(label) << Kind::Label << QString() << QRect(139, labelTop, 391, labelHeight)
                             << Face::Choice << own << true << true;
    };
    choice("Button1", "Тип ТС -->", 93, "BaseLabel", 80, 50);
    choice("Button3", "Нас. пункт (Kt) -->", 139, "MestoLabel", 139, 25);
    choice("Button4", "Стаж и опыт (Kvs) -->", 184, "ExpLabel", 171, 50);
    choice("Button5", "Мощность (Km)-->", 226, "PowerLabel", 226, 25);
    choice("Button6", "Период (Ks) -->", 256, "PeriodLabel", 256, 25);
    choice("Button7", "Срок (Kp) -->", 286, "SrokLabel", 286, 25);

    QTest::newRow("Label1") << Kind::Label << U("Тариф:") << QRect(8, 313, 70, 24) << Face::Total
                            << QColor(Qt::black) << false << true;
    // Itogo's width follows its text; its own test checks that.
    QTest::newRow("Itogo") << Kind::Label << U("0") << QRect(80, 313, -1, 24) << Face::Total
                           << Green << false << true;
    QTest::newRow("Warnings") << Kind::Label << U("    ") << QRect(8, 340, 25, 24) << Face::Total
                              << Red << false << true;
    QTest::newRow("Button2") << Kind::Button << U("Новый расчет") << QRect(402, 318, 113, 25)
                             << Face::Window << own << false << true;
}

void TestWindowLayout::controls()
{
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(Face, face);
    QFETCH(QColor, textColour);
    QFETCH(bool, whiteBox);
    QFETCH(bool, enabled);

    QCOMPARE(window_->Scale(), TestScale());  // the table gives the places at 96 dpi
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto* widget = window_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY2(widget, "no such control directly on the window");

    switch (kind) {
    case Kind::CheckBox: {
        auto* box = qobject_cast<QCheckBox*>(widget);
        QVERIFY(box);
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isChecked());
        break;
    }
    case Kind::Button: {
        auto* button = qobject_cast<QPushButton*>(widget);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault());
        break;
    }
    case Kind::Label: {
        auto* label = qobject_cast<QLabel*>(widget);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->alignment().testFlag(Qt::AlignTop));
        break;
    }
    case Kind::ComboBox: {
        auto* combo = qobject_cast<QComboBox*>(widget);
        QVERIFY(combo);
        QVERIFY(!combo->isEditable());
        QCOMPARE(combo->currentText(), text);
        break;
    }
    }

    QCOMPARE(widget->pos(), QPoint(S(place.x()), S(place.y())));
    QCOMPARE(widget->height(), S(place.height()));
    if (place.width() >= 0)
        QCOMPARE(widget->width(), S(place.width()));

    const int pixels = S(face == Face::Window ? 11 : face == Face::Choice ? 13 : 19);
    QCOMPARE(widget->font().pixelSize(), pixels);
    QCOMPARE(widget->font().bold(), face != Face::Window);
    QCOMPARE(QFontInfo(widget->font()).pixelSize(), pixels);

    const QColor windowText = window_->palette().color(QPalette::Active, QPalette::WindowText);
    QCOMPARE(widget->palette().color(QPalette::Active, QPalette::WindowText),
             textColour.isValid() ? textColour : windowText);
    if (kind == Kind::Label) {
        QCOMPARE(widget->autoFillBackground(), whiteBox);
        if (whiteBox)
            QCOMPARE(widget->palette().color(QPalette::Window), QColor(Qt::white));
    }

    QCOMPARE(widget->isEnabled(), enabled);
}

void TestWindowLayout::tabOrderSkipsLabelsAndFollowsTheLayout()
{
    QCOMPARE(TabCycle(window_.get()), TabOrder);
    // Whatever takes no Tab is not in the order; the labels but the premium are
    // among them.
    for (QWidget* child : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLabel*>(child) && child != window_->Itogo)
            QCOMPARE(child->focusPolicy() & Qt::TabFocus, 0);
    QCOMPARE(window_->Itogo->focusPolicy(), Qt::StrongFocus);
}

void TestWindowLayout::tabKeyWalksTheEnabledControls()
{
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), window_->Button1);
    // BukBox is disabled at start and so passed over; after the last, the first again.
    QStringList enabled = TabOrder;
    enabled.removeOne(QStringLiteral("BukBox"));
    QVERIFY(!window_->BukBox->isEnabled());
    QStringList visited;
    for (qsizetype i = 0; i < enabled.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    const QStringList expected = enabled.mid(1) + enabled.mid(0, 2);
    QCOMPARE(visited, expected);
}

void TestWindowLayout::window()
{
    QCOMPARE(window_->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(window_->windowTitle(), U("Расчет тарифа по ОСАГО (2006г.)"));
    QVERIFY(window_->isWindow());
    QCOMPARE(window_->pos(), QPoint(260, 206));  // no frame on this platform
    QVERIFY(window_->width() >= S(531));
    QVERIFY(window_->height() >= S(364));
    // The outer size stays within the designed 546 x 408.
    QVERIFY(window_->width() <= S(546));
    QVERIFY(window_->height() <= S(408));
    // Every control lies inside the client area.
    for (QWidget* child : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(window_->rect().contains(child->geometry()), qPrintable(child->objectName()));

    const Qt::WindowFlags flags = window_->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QCOMPARE(window_->minimumSize(), QSize(0, 0));
    QCOMPARE(window_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    QVERIFY(window_->autoFillBackground());
    QCOMPARE(window_->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));
    QCOMPARE(window_->palette().color(QPalette::WindowText),
             QApplication::palette().color(QPalette::WindowText));
    QCOMPARE(window_->font().pixelSize(), S(11));
    QVERIFY(!window_->font().bold());

    // At start no premium is computed.
    QCOMPARE(window_->Itogo->text(), QStringLiteral("0"));
    QCOMPARE(window_->KbmBox->currentIndex(), 4);
}

void TestWindowLayout::fontFace()
{
    const QStringList installed = QFontDatabase::families();
    const QString face = QFontInfo(window_->font()).family();
    if (installed.contains(QStringLiteral("MS Sans Serif")))
        QCOMPARE(face, QStringLiteral("MS Sans Serif"));
    QVERIFY2(installed.contains(face), qPrintable(face));
    QVERIFY(!QFontInfo(window_->font()).fixedPitch());
    // Every control uses the same face, whatever its size.
    for (QWidget* child : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QCOMPARE(QFontInfo(child->font()).family(), face);
}

void TestWindowLayout::icon()
{
    const QList<QSize> sizes = window_->windowIcon().availableSizes();
    for (int size : {16, 24, 32, 48}) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage image = window_->windowIcon().pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // A blue calculator: the pixel in the middle of the body, below the display, is blue.
        const QColor body = image.pixelColor(size * 9 / 48, size * 30 / 48);
        QVERIFY2(body.blue() > body.red() + 60 && body.blue() > body.green(),
                 qPrintable(body.name()));
    }
}

void TestWindowLayout::classListItems()
{
    QStringList items;
    for (int i = 0; i < window_->KbmBox->count(); ++i)
        items << window_->KbmBox->itemText(i);
    const QStringList expected{U("М"), "0", "1", "2",  "3",  "4",  "5", "6",
                               "7",    "8", "9", "10", "11", "12", "13"};
    QCOMPARE(items, expected);
    QCOMPARE(items.first().at(0).unicode(), char16_t(0x041C));  // Cyrillic Em, not Latin M
    QCOMPARE(window_->KbmBox->currentIndex(), 4);
    QCOMPARE(window_->KbmBox->itemData(0, Qt::SizeHintRole).toSize().height(), S(13));
}

void TestWindowLayout::onlyInostrannoeHasAHint()
{
    QCOMPARE(window_->Inostrannoe->toolTip(),
             U("Зарегистрир. в иностр. госуд-ве или имеет иностранные транзитные номера или "
               "собственник - иностранец"));
    for (QWidget* child : window_->findChildren<QWidget*>())
        if (child != window_->Inostrannoe)
            QVERIFY2(child->toolTip().isEmpty(), qPrintable(child->objectName()));
    QVERIFY(window_->toolTip().isEmpty());
}

void TestWindowLayout::choiceLabelsWrapAndClipAtTheirHeight()
{
    const QString longText = U("Тракторы, самоходные дорожно-строительные и иные машины, за "
                               "исключением транспортных средств, не имеющих колесных движителей");
#define OSAGO_CHOICE_LABEL(button, label) window_->label,
    for (QLabel* label : {OSAGO_CHOICES(OSAGO_CHOICE_LABEL)}) {
#undef OSAGO_CHOICE_LABEL
        QVERIFY(label->wordWrap());
        const QRect before = label->geometry();
        label->setText(longText);
        QCOMPARE(label->geometry(), before);  // fixed size: the text does not move it
        // The text needs more than one line at this width.
        const QFontMetrics metrics(label->font());
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, longText);
        QVERIFY(needed.height() > metrics.height());
    }
    // The tall labels take two lines of the bold 13 px face, the others one.
    const int line = QFontMetrics(window_->BaseLabel->font()).lineSpacing();
    QVERIFY(window_->BaseLabel->height() >= 2 * line);
    QVERIFY(window_->ExpLabel->height() >= 2 * line);
    QVERIFY(window_->MestoLabel->height() < 2 * line);
}

void TestWindowLayout::itogoSizesItselfToItsText()
{
    QLabel* itogo = window_->Itogo;
    const QFontMetrics metrics(itogo->font());
    // Fitted to the pixel (the advance is rounded, the label's width is whole).
    QVERIFY(qAbs(itogo->width() - metrics.horizontalAdvance(QStringLiteral("0"))) <= 1);
    QCOMPARE(itogo->height(), S(24));

    // A premium written by the window widens it to the right.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    selections_->Expect(ScriptedSelections::AcceptRow(ScriptedSelections::Dialog::VehicleType, 2));
    QTest::mouseClick(window_->Button1, Qt::LeftButton);
    const QString zero = itogo->text();
    QCOMPARE(zero.trimmed().size(), 4);  // "0,00" or "0.00"
    QCOMPARE(zero.size(), 9);            // padded to nine places
    QCOMPARE(itogo->x(), S(80));
    QVERIFY(qAbs(itogo->width() - metrics.horizontalAdvance(zero)) <= 1);
    QVERIFY(itogo->width() > metrics.horizontalAdvance(QStringLiteral("0")));
    QCOMPARE(itogo->height(), S(24));
    // The largest premium text still ends before Button2.
    QVERIFY(S(80) + metrics.horizontalAdvance(QStringLiteral("999999,99")) < S(402));
}

void TestWindowLayout::warningsIsFourRedBlanks()
{
    QCOMPARE(window_->Warnings->text(), QStringLiteral("    "));
    // A whole calculation with the new calculation at its end leaves it as it was.
    window_->show();
    selections_->Expect(ScriptedSelections::AcceptRow(ScriptedSelections::Dialog::VehicleType, 2));
    QTest::mouseClick(window_->Button1, Qt::LeftButton);
    QTest::mouseClick(window_->Inostrannoe, Qt::LeftButton, {}, QPoint(S(6), S(8)));
    QTest::mouseClick(window_->Button2, Qt::LeftButton);
    QCOMPARE(window_->Warnings->text(), QStringLiteral("    "));
    QCOMPARE(window_->Warnings->geometry(), S(QRect(8, 340, 25, 24)));
}

void TestWindowLayout::controlsKeepTheirPlacesOnResize()
{
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QHash<QString, QRect> places;
    const auto children = window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        places.insert(child->objectName(), child->geometry());
    for (const QSize size : {QSize(900, 700), QSize(300, 200), QSize(546, 408)}) {
        window_->resize(size);
        QApplication::processEvents();
        for (QWidget* child : children)
            QCOMPARE(child->geometry(), places.value(child->objectName()));
    }
}

void TestWindowLayout::enterPressesOnlyTheFocusedButton()
{
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Enter on a check box and on the class list presses no button.
    for (QWidget* focus :
         {static_cast<QWidget*>(window_->NoLimit), static_cast<QWidget*>(window_->KbmBox)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
    }
    QVERIFY(selections_->Opened().empty());
    QVERIFY(!window_->NoLimit->isChecked());
    QCOMPARE(window_->Itogo->text(), QStringLiteral("0"));

    // Enter on a focused button presses that button.
    window_->Button4->setFocus();
    selections_->Expect(ScriptedSelections::Cancel(ScriptedSelections::Dialog::Experience));
    QTest::keyClick(window_->Button4, Qt::Key_Return);
    QCOMPARE(selections_->Opened().size(), std::size_t{1});
    QCOMPARE(selections_->Opened().front(), ScriptedSelections::Dialog::Experience);
}

void TestWindowLayout::escapeDoesNothing()
{
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    for (QWidget* focus :
         {static_cast<QWidget*>(window_->Button1), static_cast<QWidget*>(window_->Inostrannoe),
          static_cast<QWidget*>(window_->KbmBox)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(window_->isVisible());
    }
    QVERIFY(selections_->Opened().empty());
    QCOMPARE(window_->Itogo->text(), QStringLiteral("0"));
    QVERIFY(!window_->Inostrannoe->isChecked());
}

void TestWindowLayout::dialogsShareTheWindowsScaleAndFace()
{
    // A dialog of the window is scaled as the window is, in the same face, and
    // its text is as high as the window's (both 11 pixels at 96 dpi).
    TfrmSelExp dialog(window_.get());
    QCOMPARE(dialog.size(), QSize(S(414), S(87)));
    const QFontInfo windowText(window_->font());
    const QFontInfo dialogText(dialog.font());
    QCOMPARE(dialogText.family(), windowText.family());
    QCOMPARE(dialogText.pixelSize(), windowText.pixelSize());
    QCOMPARE(dialogText.pixelSize(), S(11));
}

UITEST_MAIN(TestWindowLayout)
#include "test_window_layout.moc"
