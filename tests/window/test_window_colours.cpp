// SPDX-License-Identifier: MIT
// The window's colours as rendered: under the default light scheme every text
// and face as designed, to the pixel; under a dark scheme, whether it is in
// force at start or comes while the window is open, every text readable
// against what it is drawn on.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "support/rendered_text.h"
#include "support/scripted_window.h"
#include "support/text.h"

namespace {

using support::U;

enum class Ink { WindowText, ButtonText, Black, Green };
enum class Ground { Face, White, Any };  // Any: a button's shaded face

struct Expectation {
    Ink ink;
    Ground ground;
    double contrast;  // the least that reads: 4.5 for normal text, 3 for large
};

// Where the control draws its text, in the control's own coordinates.
QRect TextArea(QWidget* control)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (qobject_cast<QPushButton*>(control) || qobject_cast<QComboBox*>(control))
        return control->rect().adjusted(4, 4, -4, -4);
    return control->rect();
}

QColor Expected(Ink ink)
{
    const QPalette scheme = QApplication::palette();
    switch (ink) {
    case Ink::WindowText: return scheme.color(QPalette::WindowText);
    case Ink::ButtonText: return scheme.color(QPalette::ButtonText);
    case Ink::Black: return Qt::black;
    case Ink::Green: return QColor(0, 128, 0);
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(Expectation)

class TestWindowColours : public support::ScriptedWindowTest {
    Q_OBJECT

    QPalette designed_;

    // The window with every text on show: each choice label written and a
    // premium computed.
    void ShowWindow()
    {
        MakeWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
#define OSAGO_CHOICE_LABEL(button, label) window_->label,
        for (QLabel* label : {OSAGO_CHOICES(OSAGO_CHOICE_LABEL)})
            label->setText(U("Легковые автомобили физических лиц"));
#undef OSAGO_CHOICE_LABEL
    }

    // The text of the control named by the data row, rendered while the control
    // is enabled (BukBox only with Inostrannoe checked; disabled texts need no
    // contrast).
    support::RenderedText Read()
    {
        auto* control = window_->findChild<QWidget*>(
            QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0));
        if (!control)
            return {};
        window_->Inostrannoe->setChecked(control == window_->BukBox);
        QCoreApplication::processEvents();
        if (!control->isEnabled())
            return {};
        const QRect area = TextArea(control).translated(control->pos());
        return support::ReadText(window_->grab().toImage(), area);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(support::StartColourTest(designed_));
    }
    void cleanup()
    {
        DropWindow();
        QApplication::setPalette(designed_);
    }

    void lightSchemeAsDesigned_data()
    {
        Rows();
    }
    void lightSchemeAsDesigned()
    {
        if (support::DarkDesktop())
            QSKIP("the desktop's scheme is dark");
        QFETCH(Expectation, expected);
        ShowWindow();
        const support::RenderedText text = Read();
        const QColor ink = Expected(expected.ink);
        if (expected.ground == Ground::Any) {
            // A button's face is shaded by the style; its text is the scheme's.
            QVERIFY2(support::Blend(ink, text.Background, text.Ink) > 0.7,
                     qPrintable(text.Ink.name()));
            return;
        }
        QCOMPARE(text.Background,
                 expected.ground == Ground::White
                     ? QColor(Qt::white)
                     : QApplication::palette().color(QPalette::Button));
        // Every pixel is the text's colour over the background, smoothed at the
        // edges of the strokes; and some of the strokes are solid.
        QVERIFY2(support::OnlyBlendsOf(ink, text), qPrintable(ink.name()));
        QVERIFY2(support::Blend(ink, text.Background, text.Ink) > 0.9, qPrintable(text.Ink.name()));
    }

    void darkSchemeReads_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<QPalette>("dark");
        Rows();
    }
    void darkSchemeReads()
    {
        QFETCH(bool, atStart);
        QFETCH(QPalette, dark);
        QFETCH(Expectation, expected);
        if (atStart)
            QApplication::setPalette(dark);
        ShowWindow();
        if (!atStart)
            QApplication::setPalette(dark);
        const support::RenderedText text = Read();
        QVERIFY2(text.Contrast >= expected.contrast,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(text.Ink.name(), text.Background.name())
                                .arg(text.Contrast)));
        // The premium keeps its green, lightened.
        if (expected.ink == Ink::Green) {
            QCOMPARE(text.Ink.hslHue(), 120);
            QVERIFY(text.Ink.lightness() > QColor(0, 128, 0).lightness());
        }
    }

    // Back to the light scheme, the window is as it was before the dark one.
    void lightAgainAsBefore()
    {
        if (support::DarkDesktop())
            QSKIP("the desktop's scheme is dark");
        ShowWindow();
        const QImage before = window_->grab().toImage();
        QApplication::setPalette(support::DarkPalette());
        QCoreApplication::processEvents();
        QVERIFY(window_->grab().toImage() != before);
        QApplication::setPalette(designed_);
        QCoreApplication::processEvents();
        QCOMPARE(window_->grab().toImage(), before);
    }

private:
    // One row per control that shows text; Warnings shows only blanks.
    static void Rows()
    {
        QTest::addColumn<Expectation>("expected");
        const bool atStartColumn = QTest::currentTestFunction() == QByteArray("darkSchemeReads");
        const auto row = [&](const char* name, Expectation e) {
            if (!atStartColumn) {
                QTest::newRow(name) << e;
                return;
            }
            const std::pair<const char*, QPalette> darks[] = {
                {"Adwaita-like", support::DarkPalette()},
                {"Breeze-like", support::BreezeDarkPalette()}};
            for (const auto& [scheme, dark] : darks) {
                QTest::addRow("%s, %s from the start", name, scheme) << true << dark << e;
                QTest::addRow("%s, %s while open", name, scheme) << false << dark << e;
            }
        };
        constexpr double Normal = 4.5;
        constexpr double Large = 3.0;
#define OSAGO_CONTROL_NAME(name, ...) #name,
        for (const char* box : {OSAGO_CHECK_BOXES(OSAGO_CONTROL_NAME)})
            row(box, {Ink::WindowText, Ground::Face, Normal});
        row("TSClassLabel", {Ink::WindowText, Ground::Face, Normal});
        row("KbmBox", {Ink::ButtonText, Ground::Any, Normal});
        for (const char* button : {OSAGO_BUTTONS(OSAGO_CONTROL_NAME)})
            row(button, {Ink::ButtonText, Ground::Any, Normal});
#undef OSAGO_CONTROL_NAME
#define OSAGO_CHOICE_NAME(button, label) #label,
        for (const char* choice : {OSAGO_CHOICES(OSAGO_CHOICE_NAME)})
            row(choice, {Ink::Black, Ground::White, Normal});
#undef OSAGO_CHOICE_NAME
        row("Label1", {Ink::Black, Ground::Face, Large});
        // The premium, large as it is, reads as normal text does on a dark face.
        row("Itogo", {Ink::Green, Ground::Face, Normal});
    }
};

UITEST_MAIN(TestWindowColours)
#include "test_window_colours.moc"
