// SPDX-License-Identifier: MIT
// Every designed caption of the window and its dialogs whole, whatever sans
// face the desktop has: run with the default fonts and with DejaVu Sans alone
// (OSAGO_TEST_FACE names the face that must then be in force).

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "dialogs/uSelBase.h"
#include "dialogs/uSelCity.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"
#include "support/scripted_window.h"
#include "support/territory_file_writer.h"
#include "support/text.h"

namespace {

using support::U;

using Dialog = Selection;

// The width the style gives a control's caption: beside a check box's box,
// inside a button's frame, a label's contents.
int Room(QWidget* control)
{
    QStyleOptionButton option;
    option.initFrom(control);
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        option.text = button->text();
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .width();
    }
    return control->contentsRect().width();
}

QString Caption(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return qobject_cast<QLabel*>(control)->text();
}

}  // namespace

Q_DECLARE_METATYPE(Selection)

class TestCaptionsFit : public support::ScriptedWindowTest {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { support::UseRussianLocale(); }
    void init() { MakeWindow(); }
    void cleanup() { DropWindow(); }

    void faceInForce()
    {
        const QString face = qEnvironmentVariable("OSAGO_TEST_FACE");
        if (face.isEmpty())
            QSKIP("the desktop's default fonts");
        QCOMPARE(QFontInfo(window_->font()).family(), face);
    }

    void windowCaptions_data()
    {
        QTest::addColumn<int>("pixels");  // the designed text height at 96 dpi
#define OSAGO_CONTROL_NAME(name, ...) #name,
        for (const char* name : {OSAGO_CHECK_BOXES(OSAGO_CONTROL_NAME) "TSClassLabel",
                                 OSAGO_BUTTONS(OSAGO_CONTROL_NAME)})
            QTest::newRow(name) << 11;
#undef OSAGO_CONTROL_NAME
        QTest::newRow("Label1") << 19;
    }

    // The caption fits its designed box, and keeps its designed height: a
    // narrower stretch of the face makes the room.
    void windowCaptions()
    {
        QFETCH(int, pixels);
        auto* control = window_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control);
        const QString text = Caption(control);
        const int needed = QFontMetrics(control->font()).horizontalAdvance(text);
        QVERIFY2(needed <= Room(control),
                 qPrintable(QStringLiteral("%1 of %2").arg(needed).arg(Room(control))));
        QCOMPARE(QFontInfo(control->font()).pixelSize(), pixels);
    }

    void dialogTexts_data()
    {
        QTest::addColumn<Dialog>("dialog");
        for (Dialog dialog : AllSelections)
            QTest::newRow(SelectionName(dialog)) << dialog;
    }

    // Every column lies inside the list and holds its texts and header whole
    // (a caption in a narrower font where it must); the buttons' captions fit
    // them.
    void dialogTexts()
    {
        QFETCH(Dialog, dialog);
        const QString territories = dir_.filePath(QStringLiteral("Towns/city.dat"));
        QVERIFY(support::WriteTerritoryFile(
            territories, {{U("Пример-город"), 1.8, 12}, {U("Пример-село"), -0.625, 1.2}}));
        std::unique_ptr<QWidget> d;
        switch (dialog) {
        case Dialog::VehicleType: d = std::make_unique<TfrmSelbase>(window_.get()); break;
        case Dialog::Experience: d = std::make_unique<TfrmSelExp>(window_.get()); break;
        case Dialog::Power: d = std::make_unique<TfrmSelPower>(window_.get()); break;
        case Dialog::Period: d = std::make_unique<TfrmSelPeriod>(window_.get()); break;
        case Dialog::Term: d = std::make_unique<TfrmSelSrok>(window_.get()); break;
        case Dialog::Territory:
            d = std::make_unique<TfrmSelCity>(territories.toStdString(), window_.get());
            break;
        }
        QVERIFY2(d, "a dialog this test cannot open yet");
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto* list = d->findChild<QTableView*>(QStringLiteral("SelList"));
        const QAbstractItemView* view = list;  // where sizeHintForColumn is public
        const QHeaderView* header = list->horizontalHeader();
        const int columns = list->model()->columnCount();
        QVERIFY2(header->sectionPosition(columns - 1) + header->sectionSize(columns - 1)
                     <= list->viewport()->width(),
                 "the last column runs past the list's edge");
        for (int c = 0; c < columns; ++c) {
            QVERIFY2(view->sizeHintForColumn(c) <= list->columnWidth(c),
                     qPrintable(QString::number(c)));
            QVERIFY2(header->sectionSizeHint(c) <= header->sectionSize(c),
                     qPrintable(list->model()->headerData(c, Qt::Horizontal).toString()));
        }
        for (QPushButton* button : d->findChildren<QPushButton*>())
            QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(button->text()) <= Room(button),
                     qPrintable(button->text()));
    }
};

UITEST_MAIN(TestCaptionsFit)
#include "test_captions_fit.moc"
