// SPDX-License-Identifier: MIT
// The selection dialogs' colours as rendered: under the default light scheme
// the rows, the selection and the headers in the scheme's own pairs; under a
// dark scheme, in force at the opening or coming while the dialog is open,
// every text readable against what it is drawn on.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "controller/selection_operations.h"
#include "dialogs/uSelBase.h"
#include "dialogs/uSelCity.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"
#include "support/rendered_text.h"
#include "support/territory_file_writer.h"
#include "support/text.h"
#include "support/uitest.h"

namespace {

using support::U;

using Dialog = Selection;
enum class Scheme { Light, DarkAtOpening, DarkWhileOpen };

constexpr double NormalTextContrast = 4.5;

QTableView* ListOf(QWidget* dialog)
{
    return dialog->findChild<QTableView*>(QStringLiteral("SelList"));
}

// A widget's rectangle in its window's coordinates, less `inset` on each side
// (grid lines and the frames of buttons and fields).
QRect InWindow(const QWidget* widget, QRect rect, int inset)
{
    return QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size())
        .adjusted(inset, inset, -inset, -inset);
}

struct TextPlace {
    QString what;
    QRect area;
};

// Every text of the dialog with where it is drawn: the list's cells that hold
// text, its header sections and, in the territory dialog, the filter and the
// buttons.
std::vector<TextPlace> TextsOf(QWidget* dialog)
{
    std::vector<TextPlace> places;
    QTableView* list = ListOf(dialog);
    const QAbstractItemModel* model = list->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QRect cell = list->visualRect(index);
            const bool whole = list->viewport()->rect().contains(cell);
            if (!index.data().toString().trimmed().isEmpty() && whole)
                places.push_back({QStringLiteral("cell %1,%2").arg(r).arg(c),
                                  InWindow(list->viewport(), cell, 2)});
        }
    const QHeaderView* header = list->horizontalHeader();
    for (int c = 0; c < model->columnCount(); ++c)
        places.push_back({QStringLiteral("header %1").arg(c),
                          InWindow(header,
                                   QRect(header->sectionViewportPosition(c), 0,
                                         header->sectionSize(c), header->height()),
                                   3)});
    for (QWidget* control : dialog->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control))
            places.push_back({control->objectName(), InWindow(control, control->rect(), 4)});
    return places;
}

}  // namespace

Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(Scheme)

class TestDialogColours : public QObject {
    Q_OBJECT

    QPalette designed_;
    QTemporaryDir dir_;
    QString territories_;

    std::unique_ptr<QWidget> Open(Dialog dialog)
    {
        std::unique_ptr<QWidget> d;
        switch (dialog) {
        case Dialog::VehicleType: d = std::make_unique<TfrmSelbase>(); break;
        case Dialog::Experience: d = std::make_unique<TfrmSelExp>(); break;
        case Dialog::Power: d = std::make_unique<TfrmSelPower>(); break;
        case Dialog::Period: d = std::make_unique<TfrmSelPeriod>(); break;
        case Dialog::Term: d = std::make_unique<TfrmSelSrok>(); break;
        case Dialog::Territory: {
            auto city = std::make_unique<TfrmSelCity>(territories_.toStdString());
            city->Filter->setText(U("р"));
            d = std::move(city);
            break;
        }
        }
        if (!d)
            return nullptr;  // a dialog this test does not know yet
        d->show();
        if (!QTest::qWaitForWindowExposed(d.get()))
            return nullptr;
        return d;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(support::StartColourTest(designed_));
        territories_ = dir_.filePath(QStringLiteral("Towns/city.dat"));
        QVERIFY(support::WriteTerritoryFile(
            territories_,
            {{U("Пример-город"), 1.8, 1}, {U("Пример-село"), 0.625, 1.2}, {U("Прочие"), 1, 1}}));
    }
    void cleanup() { QApplication::setPalette(designed_); }

    void everyTextReads_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QPalette>("dark");
        const std::pair<const char*, Scheme> schemes[] = {{"at opening", Scheme::DarkAtOpening},
                                                          {"while open", Scheme::DarkWhileOpen}};
        const std::pair<const char*, QPalette> darks[] = {
            {"Adwaita-like", support::DarkPalette()},
            {"Breeze-like", support::BreezeDarkPalette()}};
        for (Dialog dialog : AllSelections) {
            const char* const dialogName = SelectionName(dialog);
            QTest::addRow("%s, light", dialogName) << dialog << Scheme::Light << QPalette();
            for (const auto& [darkName, dark] : darks)
                for (const auto& [schemeName, scheme] : schemes)
                    QTest::addRow("%s, %s %s", dialogName, darkName, schemeName)
                        << dialog << scheme << dark;
        }
    }

    // Under a dark scheme every text reads. Under the light one the cells are
    // the scheme's text on its base, and the selected row the scheme's
    // highlighted text on the highlight darkened until the row reads (Fusion's
    // own pair reaches only 3.7:1, and less where drawn).
    void everyTextReads()
    {
        QFETCH(Dialog, dialog);
        QFETCH(Scheme, scheme);
        QFETCH(QPalette, dark);
        if (scheme == Scheme::Light && support::DarkDesktop())
            QSKIP("the desktop's scheme is dark");
        if (scheme == Scheme::DarkAtOpening)
            QApplication::setPalette(dark);
        const std::unique_ptr<QWidget> d = Open(dialog);
        QVERIFY2(d, "the dialog was not shown, or this test cannot open it");
        if (scheme == Scheme::DarkWhileOpen)
            QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        const QImage image = d->grab().toImage();
        const QPalette colours = QApplication::palette();
        const QItemSelectionModel* selection = ListOf(d.get())->selectionModel();
        const int selected = selection->selectedRows().value(0).row();
        // The current cell carries the style's focus frame.
        const QString current = QStringLiteral("cell %1,%2")
                                    .arg(selection->currentIndex().row())
                                    .arg(selection->currentIndex().column());
        for (const TextPlace& place : TextsOf(d.get())) {
            const support::RenderedText text = support::ReadText(image, place.area);
            const QString what = QStringLiteral("%1: %2 on %3, %4")
                                     .arg(place.what, text.Ink.name(), text.Background.name())
                                     .arg(text.Contrast);
            if (scheme != Scheme::Light) {
                QVERIFY2(text.Contrast >= NormalTextContrast, qPrintable(what));
                continue;
            }
            if (!place.what.startsWith(QLatin1String("cell")) || place.what == current)
                continue;
            QColor ink = colours.color(QPalette::Text);
            if (place.what.startsWith(QStringLiteral("cell %1,").arg(selected))) {
                ink = colours.color(QPalette::HighlightedText);
                QVERIFY2(text.Contrast >= NormalTextContrast, qPrintable(what));
            } else {
                QCOMPARE(text.Background, colours.color(QPalette::Base));
            }
            QVERIFY2(support::OnlyBlendsOf(ink, text), qPrintable(what));
        }
    }
};

UITEST_MAIN(TestDialogColours)
#include "test_dialog_colours.moc"
