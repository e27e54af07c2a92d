// SPDX-License-Identifier: MIT
// What the territory dialog shows when it opens: its frame, columns, tab order
// and the coefficients as text.

#include <QImage>
#include <QPainter>
#include <qdrawutil.h>

#include "territory_dialog_fixture.h"

using namespace citytest;

// Checks the dialog's opening state against fixed expectations and its bevel panel against a
// reference drawing. The dialog tests share one pattern: write a record file, register a callback
// with WhenModalOpen, then call Run, which opens the dialog so that the callback inspects it and
// closes it without choosing. Untouched then checks the outcome that Run returns. The bevel test
// needs neither file nor dialog and compares two images pixel by pixel. Expected texts with a
// decimal comma depend on the default locale, which is shared by the whole process.
class TestTerritoryDialogLook : public TerritoryDialogTest {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Qt Test calls this before every test function and every data row, so a locale set by
    // coefficientText does not leak into the next one.
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void cleanup() { QVERIFY(NoCityDialogLeft()); }

    void appearance()
    {
        const QString path = WriteFile(Towns);
        // Registered before Run, because Run returns only once the dialog has closed; the checks
        // have to happen from inside.
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            const double scale = d->screen()->logicalDotsPerInch() / 96.0;
            // Design sizes are for 96 dpi and each is rounded on its own. At 120 dpi the scale is
            // 1.25, so 517 becomes 646 and 35 becomes 44.
            auto s = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
            QCOMPARE(d->objectName(), QString("frmSelCity"));
            QCOMPARE(d->windowTitle(), QString("Выберите территорию использования ТС"));
            QCOMPARE(d->size(), QSize(s(517), s(229)));
            QVERIFY(d->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
            QVERIFY(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            const QPoint offCentre = d->frameGeometry().center()
                - QGuiApplication::primaryScreen()->availableGeometry().center();
            // Centres are whole pixels, so an odd difference in size may shift one axis by a
            // pixel; the sum over both axes may not exceed 1.
            QVERIFY2(offCentre.manhattanLength() <= 1, "not centred on the desktop");

            // The top is taken from the real height, not from a scaled 194, since rounding would
            // disagree: at 1.25 the height is 286 and the panel 44, giving 242, while 194 scales
            // to 243.
            QCOMPARE(d->Panel1->geometry(), QRect(0, d->height() - s(35), d->width(), s(35)));
            QCOMPARE(d->SelList->geometry(), QRect(0, 0, d->width(), d->height() - s(35)));
            QCOMPARE(d->Filter->parentWidget(), d->Panel1);
            QCOMPARE(d->Filter->geometry(), QRect(s(6), s(7), s(121), s(21)));
            QCOMPARE(d->SelButton->geometry(), QRect(s(133), s(5), s(75), s(25)));
            QCOMPARE(d->Button1->geometry(), QRect(s(216), s(5), s(75), s(25)));
            QCOMPARE(d->SelButton->text(), QString("Выбрать"));
            QCOMPARE(d->Button1->text(), QString("Отмена"));
            QVERIFY(d->SelButton->isDefault());
            QVERIFY(d->Filter->text().isEmpty());
            // Compared with a fresh QLineEdit, so the filter must keep Qt's own default limit.
            QCOMPARE(d->Filter->maxLength(), QLineEdit().maxLength());

            QTableView* list = d->SelList;
            QVERIFY(list->font().bold());
            QVERIFY(list->showGrid());
            QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(!list->isSortingEnabled());
            QVERIFY(list->horizontalHeader()->isVisible());
            const QStringList headers{"Населенный пункт", "Коэфф. 1", "Коэфф. 2"};
            const int widths[] = {300, 100, 100};
            const Qt::Alignment sides[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft};
            QCOMPARE(list->model()->columnCount(), 3);
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(list->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
                QCOMPARE(list->columnWidth(c), s(widths[c]));
                const auto header = Qt::Alignment(
                    list->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
                const auto cell =
                    Qt::Alignment(list->model()->index(0, c).data(Qt::TextAlignmentRole).toInt());
                // The mask drops vertical flags such as AlignVCenter, leaving only the side to
                // compare.
                QCOMPARE(header & Qt::AlignHorizontal_Mask, sides[c]);
                QCOMPARE(cell & Qt::AlignHorizontal_Mask, sides[c]);
            }
            // The selection keeps its colour while the filter has the focus.
            QCOMPARE(list->palette().color(QPalette::Inactive, QPalette::Highlight),
                     list->palette().color(QPalette::Active, QPalette::Highlight));
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(path)));
    }

    void opensWithAllRowsAndFocusInFilter()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            QCOMPARE(ShownNames(d), Names(Towns));
            QCOMPARE(d->SelectedRow(), 0);
            QCOMPARE(QApplication::focusWidget(), d->Filter);
            // The comma comes from the Russian locale set in init.
            QCOMPARE(CellText(d, 0, 1), QString("2,00"));
            QCOMPARE(CellText(d, 0, 2), QString("1,20"));
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(path)));
    }

    void tabOrder()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            // Starting at the list makes the four Tabs a full circle that ends where it began. The
            // first step also shows that Tab leaves the table instead of moving between its cells.
            d->SelList->setFocus();
            const QList<QWidget*> order{d->SelButton, d->Button1, d->Filter, d->SelList};
            for (QWidget* next : order) {
                // The key goes to whichever widget has the focus now, so each press continues from
                // the stop just checked.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), next);
            }
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(path)));
    }

    // The panel's bevels are the pixels of qDrawShadePanel, raised outside and
    // lowered inside, whatever the colours and the size.
    void panelBevels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        QTest::newRow("designed") << QSize(517, 35) << QColor(255, 255, 255)
                                  << QColor(128, 128, 128);
        QTest::newRow("dark scheme") << QSize(300, 36) << QColor(90, 90, 110) << QColor(10, 10, 20);
        // Two rings one pixel wide fill 4 by 4 completely: the inner one is 2 by 2, with nothing
        // left inside.
        QTest::newRow("smallest of strips")
            << QSize(4, 4) << QColor(250, 240, 230) << QColor(20, 60, 90);
        // The inner ring is only one pixel wide here, so its left and right edges fall on the same
        // column.
        QTest::newRow("narrow") << QSize(3, 35) << QColor(250, 240, 230) << QColor(20, 60, 90);
        // With a height of 2 the inner rectangle has height 0, so only the outer bevel remains.
        QTest::newRow("flat") << QSize(517, 2) << QColor(250, 240, 230) << QColor(20, 60, 90);
        // Translucent colours blend with what lies below, so a pixel painted twice would differ
        // from one painted once.
        QTest::newRow("see-through")
            << QSize(517, 35) << QColor(250, 240, 230, 128) << QColor(20, 60, 90, 200);
    }

    void panelBevels()
    {
        QFETCH(QSize, size);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        BevelPanel panel;
        QPalette palette = panel.palette();
        palette.setColor(QPalette::Light, light);
        palette.setColor(QPalette::Dark, dark);
        panel.setPalette(palette);
        panel.resize(size);
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(QColor(200, 30, 30));
        // Copied after the fill, so both drawings blend over the same red.
        QImage expected = drawn;
        // Empty flags leave out the window background that render paints by default. Pixels the
        // panel does not draw stay red, and the comparison covers them too.
        panel.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        {
            // The inner scope ends the painter before the image is compared.
            QPainter painter(&expected);
            const QRect outer(QPoint(0, 0), size);
            qDrawShadePanel(&painter, outer, palette, false, 1);
            qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette, true, 1);
        }
        QCOMPARE(drawn, expected);
    }

    void coefficientText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("1.8") << "ru_RU" << 1.8 << "1,80";
        // 0.125 is exact in binary, hence a true tie: rounding half to even would give 0,12. The
        // rows for 1.625 and -2.375 are exact ties as well, and together they fix rounding away
        // from zero.
        QTest::newRow("half goes up") << "ru_RU" << 0.125 << "0,13";
        QTest::newRow("1.625 to 1,63") << "ru_RU" << 1.625 << "1,63";
        QTest::newRow("negative") << "ru_RU" << -0.5 << "-0,50";
        QTest::newRow("negative half goes down") << "ru_RU" << -2.375 << "-2,38";
        QTest::newRow("zero") << "ru_RU" << 0.0 << "0,00";
        // The text is neither cut nor given a group separator between thousands.
        QTest::newRow("wider than six") << "ru_RU" << 12345.678 << "12345,68";
        QTest::newRow("point separator") << "en_US" << 1.8 << "1.80";
        QTest::newRow("not a number") << "ru_RU" << std::nan("") << "NAN";
        QTest::newRow("infinity") << "ru_RU" << inf << "INF";
        QTest::newRow("minus infinity") << "ru_RU" << -inf << "-INF";
    }

    void coefficientText()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        // Replaces the locale from init and must come before Run, so that the dialog opens under
        // the row's locale.
        QLocale::setDefault(QLocale(locale));
        // The value stands once in each coefficient column, in different rows, so both columns are
        // checked for the same text; 1.0 and 2.5 are only fillers.
        const QString path = WriteFile({{"Первая", value, 1.0}, {"Вторая", 2.5, value}});
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            QCOMPARE(CellText(d, 0, 1), text);
            QCOMPARE(CellText(d, 1, 2), text);
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(path)));
    }
};

UITEST_MAIN(TestTerritoryDialogLook)
#include "test_territory_dialog_look.moc"
