// SPDX-License-Identifier: MIT
// The territory dialog driven through SelectTerritory with real key and mouse
// events, over territory files written here into a temporary folder.

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <exception>
#include <limits>

#include "dialogs/bevel_panel.h"
#include "dialogs/territory_filter.h"
#include "dialogs/territory_model.h"
#include "dialogs/uSelCity.h"
#include "support/territory_file_writer.h"
#include "support/uitest.h"
#include "tables/territory_file.h"

namespace {

using Record = support::TestTerritory;

// One record with the name field filled with `filler` after the name.
QByteArray RecordBytes(const Record& r, char filler = '#')
{
    // With the default filler the bytes behind the name are visible characters, so a reader that
    // runs past the end of the name would show them in the list and break the name comparisons.
    const QByteArray bytes = support::TerritoryRecordBytes(r, filler);
    // An empty result means that the name cannot be encoded. The program stops at once, because a
    // record left out would shift the row numbers that the tests rely on.
    if (bytes.isEmpty())
        qFatal("a fixture name cp1251 cannot store");
    return bytes;
}

// The order matters, since tests address these records by row number: 4 holds coefficients that
// lie exactly halfway between two hundredths, 6 has blanks at both ends of the name, 9 is the
// last. Rows 2 and 7 begin with "прочие" in different letter case and are expected to stay in the
// list under any filter.
const QList<Record> Towns = {
    {"Москва", 2.0, 1.2},        {"Московская область", 1.6, 1.0},
    {"прочие города", 1.0, 0.5}, {"Санкт-Петербург", 1.8, 1.1},
    {"Ёлкино", 1.625, 0.125},    {"Елкино", 1.3, -0.5},
    {" Тверь ", 1.2, 0.8},       {"ПРОЧИЕ населенные пункты Московской обл.", 1.1, 0.6},
    {"Berlin", 1.0, 1.0},        {"Тверская обл", 1.4, 0.9},
};

// No record holds "прочие".
const QList<Record> NoOthers = {
    {"Казань", 1.5, 0.9},
    {"Самара", 1.4, 0.8},
    {"Тула", 1.1, 0.7},
};

const char* const SentinelName = "unchanged";
// No fixture uses this number as a coefficient, and it is exact in binary, so == in Untouched is
// reliable.
constexpr double SentinelK = -3.5;

// Holds the outputs of one SelectTerritory call. The defaults mean "not written";
// acceptDuringAFilterScan also uses the type for the row it expects to get back.
struct Outcome {
    bool accepted = false;
    std::string name = SentinelName;
    double k1 = SentinelK;
    double k2 = SentinelK;
};

bool Untouched(const Outcome& o)
{
    return !o.accepted && o.name == SentinelName && o.k1 == SentinelK && o.k2 == SentinelK;
}

QStringList Names(const QList<Record>& records)
{
    QStringList names;
    for (const Record& r : records)
        names << r.Name;
    return names;
}

// The names come from the model and not from what is painted, so rows scrolled out of sight are
// included and the order is that of the list.
QStringList ShownNames(const TfrmSelCity* d)
{
    QStringList names;
    const QAbstractItemModel* model = d->SelList->model();
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 0).data().toString();
    return names;
}

// This is the display text, formatted for the locale and rounded to two decimals. Comparisons with
// stored coefficients must use the outputs of the operation instead.
QString CellText(const TfrmSelCity* d, int row, int column)
{
    return d->SelList->model()->index(row, column).data().toString();
}

// Scrolling comes first, so that the centre of the row lies within the viewport when the click is
// sent. The point is relative to the viewport, which therefore has to be the receiver of the
// event.
QPoint RowPoint(const TfrmSelCity* d, int row)
{
    const QModelIndex index = d->SelList->model()->index(row, 0);
    d->SelList->scrollTo(index);
    return d->SelList->visualRect(index).center();
}

// A wrong window ends the whole program here, so callers may use the result without a null check.
TfrmSelCity* City(QWidget* dialog)
{
    auto* d = qobject_cast<TfrmSelCity*>(dialog);
    if (!d)
        qFatal("the modal window is no territory dialog");
    return d;
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    // The object only watches: eventFilter returns false, so each event still reaches the widget.
    // Qt drops the filter when this object is destroyed, which is why a local variable inside the
    // steps is enough. The widget has to exist before the counter is made.
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison gives 0 or 1, so only paint events raise the count.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The second test
// stands in an #if of its own because a compiler without __has_feature could not parse the call,
// even behind a defined() check on the same line.
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// Hidden widgets are searched too, so a dialog that was closed but never destroyed makes cleanup
// fail.
bool NoCityDialogLeft()
{
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<TfrmSelCity*>(w))
            return false;
    return true;
}

}  // namespace

// Most tests follow one pattern: write a fixture file, register the steps with WhenModalOpen, then
// call Run, which returns once the dialog has closed. The steps must be registered first, and the
// checks on the outputs can only follow Run.
class TestTerritoryDialog : public QObject {
    Q_OBJECT

    uitest::ModalWatchdog watchdog_;
    // The folder is shared by all tests and removed with its contents when the test object is
    // destroyed. The tests with very large files delete theirs earlier.
    QTemporaryDir dir_;
    // WriteFile and WriteSparse draw on the same counter, so each call gets a path of its own and
    // no test sees the records of another.
    int files_ = 0;

    QString WriteFile(const QList<Record>& records, const QByteArray& tail = {})
    {
        const QString path = dir_.filePath(QString("city%1.dat").arg(++files_));
        QByteArray bytes;
        for (const Record& r : records)
            bytes += RecordBytes(r);
        if (!support::WriteBytes(path, bytes + tail))
            qFatal("cannot write a fixture file");
        return path;
    }

    // A sparse file of `size` bytes: no data but the given records at their places.
    QString WriteSparse(qint64 size, const QList<std::pair<qint64, Record>>& records)
    {
        // The file is first stretched to its full size and only then written in places. What is
        // never written reads back as zero bytes, so a file of gigabytes can be made quickly and,
        // where the file system supports holes, takes little disk space.
        const QString path = dir_.filePath(QString("sparse%1.dat").arg(++files_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            qFatal("cannot make a sparse fixture file");
        for (const auto& [index, record] : records) {
            // The place of a record is its index times the length of one record, so index 0 starts
            // the file and index 1 follows directly. The zero filler leaves the rest of the name
            // field looking like the untouched parts of the file.
            const QByteArray bytes = RecordBytes(record, '\0');
            if (!file.seek(index * bytes.size()) || file.write(bytes) != bytes.size())
                qFatal("cannot write a sparse fixture file");
        }
        return path;
    }

    static Outcome Run(const QString& path)
    {
        Outcome o;
        o.accepted = SelectTerritory(o.name, o.k1, o.k2, path.toStdString());
        return o;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // This runs before every data row and brings back the decimal comma after coefficientText has
    // switched to en_US.
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void cleanup() { QVERIFY(NoCityDialogLeft()); }

    void appearance()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            const double scale = d->screen()->logicalDotsPerInch() / 96.0;
            auto s = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
            QCOMPARE(d->objectName(), QString("frmSelCity"));
            QCOMPARE(d->windowTitle(), QString("Выберите территорию использования ТС"));
            QCOMPARE(d->size(), QSize(s(517), s(229)));
            QVERIFY(d->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
            QVERIFY(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            const QPoint offCentre = d->frameGeometry().center()
                - QGuiApplication::primaryScreen()->availableGeometry().center();
            QVERIFY2(offCentre.manhattanLength() <= 1, "not centred on the desktop");

            // The panel takes a strip of 35 scaled pixels at the bottom and the list the rest,
            // without gap or overlap. At 96 dots per inch that is 229 - 35 = 194 pixels for the
            // list. Both lines use s(35), so rounding cannot drive them apart.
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
            // The expected length comes from a fresh QLineEdit, which means that the dialog must
            // not set a limit of its own.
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
                // The mask removes any vertical flag, so the horizontal side can be compared
                // exactly. The two number columns differ: the first is aligned right, the second
                // left.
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
            // Without a filter the rows stand in the order of the file. Other tests count on this
            // when they use a row number of the list as an index into Towns.
            QCOMPARE(ShownNames(d), Names(Towns));
            QCOMPARE(d->SelectedRow(), 0);
            QCOMPARE(QApplication::focusWidget(), d->Filter);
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
            d->SelList->setFocus();
            // Four presses lead from the list through the other controls and back to it, so the
            // last step also checks that the list passes Tab on and does not use it to move
            // between cells.
            const QList<QWidget*> order{d->SelButton, d->Button1, d->Filter, d->SelList};
            for (QWidget* next : order) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), next);
            }
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(path)));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QString others1 = "прочие города";
        const QString others2 = "ПРОЧИЕ населенные пункты Московской обл.";
        // How names match is the model's; here typing reaches it as typed.
        QTest::newRow("typing narrows the list")
            << "моск" << QStringList{"Москва", "Московская область", others1, others2};
        // The records starting with "прочие" keep their places between the matches. Here rows 2, 6
        // and 7 of the file remain in that order; the others are not moved to the end.
        QTest::newRow("blanks at both ends as typed")
            << " тверь " << QStringList{others1, " Тверь ", others2};
        QTest::newRow("no match keeps the others") << "zzz" << QStringList{others1, others2};
    }

    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            // The text is typed one character at a time into whatever has the focus, so this also
            // shows that the filter has it on opening and keeps it while the list changes under
            // it.
            for (QChar c : typed) {
                uitest::TypeText(QApplication::focusWidget(), QString(c));
                QCOMPARE(d->SelectedRow(), 0);  // after every keystroke
            }
            QCOMPARE(d->Filter->text(), typed);
            QCOMPARE(ShownNames(d), shown);
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(path)));
    }

    void filterWithoutRows()
    {
        const QString path = WriteFile(NoOthers);
        int presses = 0;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            connect(d->SelButton, &QPushButton::clicked, d, [&] { ++presses; });
            // None of the three names contains "ю", so already the first letter empties the list.
            // With two letters typed, the first Backspace below still leaves no match and only the
            // second brings the rows back.
            uitest::TypeText(d->Filter, "юю");
            QCOMPARE(d->SelList->model()->rowCount(), 0);
            QCOMPARE(d->SelectedRow(), -1);
            QTest::keyClick(d->Filter, Qt::Key_Return);
            QTest::keyClick(d->Filter, Qt::Key_Down);
            QCOMPARE(d->SelectedRow(), -1);
            QTest::mouseClick(d->SelButton, Qt::LeftButton);
            uitest::DoubleClick(d->SelList->viewport(), QPoint(20, 20));
            QVERIFY(d->isVisible());
            // Enter, the click on the button and the double click each count as one press, while
            // Down counts as none. All three reach the button, yet with no row to take the dialog
            // stays open.
            QCOMPARE(presses, 3);
            QTest::keyClick(d->Filter, Qt::Key_Backspace);
            QCOMPARE(d->SelectedRow(), -1);
            QTest::keyClick(d->Filter, Qt::Key_Backspace);
            QCOMPARE(ShownNames(d), Names(NoOthers));
            // When rows come back after an empty list, row 0 has to be selected again without any
            // help from the user.
            QCOMPARE(d->SelectedRow(), 0);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
        QVERIFY(Untouched(Run(path)));
    }

    void arrowsInFilter_data()
    {
        QTest::addColumn<bool>("clearSelection");
        QTest::addColumn<QString>("keys");  // U: Up, D: Down
        QTest::addColumn<int>("row");
        QTest::newRow("Up on row 0 stays") << false << "U" << 0;
        QTest::newRow("Down twice") << false << "DD" << 2;
        QTest::newRow("Down twice, Up once") << false << "DDU" << 1;
        // There are more presses than the ten rows, so the selection has to stop at row 9 and
        // neither wrap round nor get lost.
        QTest::newRow("Down past the last row stays") << false << "DDDDDDDDDDDDD" << 9;
        QTest::newRow("Down with none selected selects row 0") << true << "D" << 0;
        // The two arrows differ when nothing is selected: Down starts at row 0, Up leaves the
        // selection empty.
        QTest::newRow("Up with none selected selects nothing") << true << "U" << -1;
    }

    void arrowsInFilter()
    {
        QFETCH(bool, clearSelection);
        QFETCH(QString, keys);
        QFETCH(int, row);
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            if (clearSelection) {
                // Ctrl+click on the selected row clears the selection but also moves the focus
                // into the list. The click on the filter below brings the focus back before the
                // arrows are sent.
                QTest::mouseClick(d->SelList->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  RowPoint(d, 0));
                QCOMPARE(d->SelectedRow(), -1);
                QTest::mouseClick(d->Filter, Qt::LeftButton);
            }
            QCOMPARE(QApplication::focusWidget(), d->Filter);
            for (QChar k : keys)
                QTest::keyClick(d->Filter, k == 'U' ? Qt::Key_Up : Qt::Key_Down);
            QCOMPARE(d->SelectedRow(), row);
            QCOMPARE(QApplication::focusWidget(), d->Filter);
            QVERIFY(d->Filter->text().isEmpty());
            if (row >= 0) {
                const QRect shown = d->SelList->visualRect(d->SelList->model()->index(row, 0));
                // The list has to scroll along with the selection even though the focus never
                // leaves the filter.
                QVERIFY(d->SelList->viewport()->rect().contains(shown.center()));
            }
            QTest::keyClick(d->Filter, Qt::Key_Return);
            // Without a selected row Enter is refused and the dialog would stay open, so it is
            // closed here. In the other cases Enter has already accepted the row.
            if (row < 0)
                uitest::CloseModal(d);
        });
        const Outcome o = Run(path);
        if (row < 0) {
            QVERIFY(Untouched(o));
            return;
        }
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.name), Towns[row].Name);
        QCOMPARE(o.k1, Towns[row].K1);
        QCOMPARE(o.k2, Towns[row].K2);
    }

    void enterPressesSelButtonOnce_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const struct {
            const char* name;
            int key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {
            {"Enter", Qt::Key_Return, Qt::NoModifier},
            {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
            {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier},
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        };
        // These strings are object names, which the test passes to findChild, so they have to
        // match the names set in the dialog. Three controls times four keys give 12 rows.
        for (const char* focus : {"Filter", "SelList", "SelButton"})
            for (const auto& k : keys)
                QTest::newRow(QByteArray(k.name).append(" in ").append(focus))
                    << QString(focus) << k.key << int(k.modifiers);
    }

    // Whichever control has the focus, one Enter presses SelButton once and
    // accepts the selected row (row 1 after Down in the filter).
    void enterPressesSelButtonOnce()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const QString path = WriteFile(Towns);
        int presses = 0;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            connect(d->SelButton, &QPushButton::clicked, d, [&] { ++presses; });
            // Moving to row 1 first makes the result telling: a dialog that fell back to row 0
            // would return "Москва" and not the expected name.
            QTest::keyClick(d->Filter, Qt::Key_Down);
            d->findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            Qt::KeyboardModifiers(modifiers));
        });
        const Outcome o = Run(path);
        // Enter can reach the button by more than one way, through the control with the focus and
        // through the default button of the dialog. A count of 2 would mean that one key press was
        // handled twice.
        QCOMPARE(presses, 1);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.name), QString("Московская область"));
        QCOMPARE(o.k1, 1.6);
        QCOMPARE(o.k2, 1.0);
    }

    // A push button with the focus takes Enter for itself.
    void enterOnCancelButtonCancels()
    {
        const QString path = WriteFile(Towns);
        int presses = 0;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            connect(d->SelButton, &QPushButton::clicked, d, [&] { ++presses; });
            // SelButton is the default button, but the focus on Button1 has to win: the count of
            // its presses stays 0 and the outputs keep their sentinels.
            d->Button1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->Button1, Qt::Key_Return);
        });
        QVERIFY(Untouched(Run(path)));
        QCOMPARE(presses, 0);
    }

    // The stored numbers come back, not the shown texts.
    void doubleClickReturnsStoredRecord()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            // Both values lie exactly halfway and binary floating point holds them exactly, so the
            // shown texts are rounded up to 1,63 and 0,13. The operation must still return 1.625
            // and 0.125, which it could not do by reading the cells back.
            QCOMPARE(CellText(d, 4, 1), QString("1,63"));
            QCOMPARE(CellText(d, 4, 2), QString("0,13"));
            uitest::DoubleClick(d->SelList->viewport(), RowPoint(d, 4));
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.name), QString("Ёлкино"));
        QCOMPARE(o.k1, 1.625);
        QCOMPARE(o.k2, 0.125);
    }

    void clickAndSelButton()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            QTest::mouseClick(d->SelList->viewport(), Qt::LeftButton, {}, RowPoint(d, 6));
            QTest::mouseClick(d->SelButton, Qt::LeftButton);
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        // The blanks belong to the stored name and must come back with it; a trimmed name would no
        // longer equal the record.
        QCOMPARE(QString::fromStdString(o.name), QString(" Тверь "));  // blanks as stored
        QCOMPARE(o.k1, 1.2);
        QCOMPARE(o.k2, 0.8);
    }

    void coefficientText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("1.8") << "ru_RU" << 1.8 << "1,80";
        // Exact halves are rounded away from zero. Rounding to the even digit would give 0,12 here
        // and 1,62 in the next row.
        QTest::newRow("half goes up") << "ru_RU" << 0.125 << "0,13";
        QTest::newRow("1.625 to 1,63") << "ru_RU" << 1.625 << "1,63";
        QTest::newRow("negative") << "ru_RU" << -0.5 << "-0,50";
        QTest::newRow("negative half goes down") << "ru_RU" << -2.375 << "-2,38";
        QTest::newRow("zero") << "ru_RU" << 0.0 << "0,00";
        // The thousands get no group separator, although the Russian locale has one.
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
        QLocale::setDefault(QLocale(locale));
        // The value stands once in each coefficient column, in row 0 for the first and in row 1
        // for the second, so both columns are checked with a single opening.
        const QString path = WriteFile({{"Первая", value, 1.0}, {"Вторая", 2.5, value}});
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            QCOMPARE(CellText(d, 0, 1), text);
            QCOMPARE(CellText(d, 1, 2), text);
            uitest::CloseModal(d);
        });
        QVERIFY(Untouched(Run(path)));
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Отмена clicked") << "button";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape everywhere, then close box") << "escape";
    }

    void cancelWritesNothing()
    {
        QFETCH(QString, how);
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            // The state is changed before each way of cancelling: a filter is typed and row 1
            // selected. A cancel that handed over the current row would therefore be seen in the
            // outputs.
            uitest::TypeText(d->Filter, "моск");
            QTest::keyClick(d->Filter, Qt::Key_Down);
            if (how == "button") {
                QTest::mouseClick(d->Button1, Qt::LeftButton);
                return;
            }
            if (how == "escape") {
                // Escape is sent to each of the four controls, since any of them could treat the
                // key differently. The dialog must stay open, and afterwards both the filter text
                // and the selected row have to be as before.
                for (QWidget* w :
                     QList<QWidget*>{d->Filter, d->SelList, d->SelButton, d->Button1}) {
                    w->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(w, Qt::Key_Escape);
                    QVERIFY(d->isVisible());
                }
                QCOMPARE(d->SelectedRow(), 1);
                QCOMPARE(d->Filter->text(), QString("моск"));
            }
            QVERIFY(d->close());
        });
        QVERIFY(Untouched(Run(path)));
    }

    void missingFileOpensEmpty()
    {
        // Not even the folder "Towns" exists below the temporary one. The dialog is expected to
        // open without rows and to refuse every way of accepting, just as it does when a filter
        // matches nothing.
        const QString path = dir_.filePath("Towns/none.dat");
        int presses = 0;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            connect(d->SelButton, &QPushButton::clicked, d, [&] { ++presses; });
            QCOMPARE(d->SelList->model()->rowCount(), 0);
            QCOMPARE(d->SelectedRow(), -1);
            QTest::keyClick(d->Filter, Qt::Key_Return);
            QTest::mouseClick(d->SelButton, Qt::LeftButton);
            uitest::DoubleClick(d->SelList->viewport(), QPoint(30, 30));
            QVERIFY(d->isVisible());
            QCOMPARE(presses, 3);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
        QVERIFY(Untouched(Run(path)));
    }

    // Each opening reads the file again and starts afresh: empty filter, row 0.
    void reopeningReadsTheFileAnew()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            // This filter leaves "прочие города" in row 0 and " Тверь " in row 1, so one press of
            // Down leads to the name expected below.
            uitest::TypeText(d->Filter, "твер");
            QTest::keyClick(d->Filter, Qt::Key_Down);
            QTest::keyClick(d->Filter, Qt::Key_Return);
        });
        const Outcome first = Run(path);
        QVERIFY(first.accepted);
        QCOMPARE(QString::fromStdString(first.name), QString(" Тверь "));

        QByteArray bytes;
        for (const Record& r : NoOthers)
            bytes += RecordBytes(r, '\0');
        // The same path now holds three other records and a piece too short to be one. The second
        // opening must show exactly the three, so neither the old list nor the rest at the end may
        // appear.
        QVERIFY(support::WriteBytes(path, bytes + "trailing bytes of no whole record"));

        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            QVERIFY(d->Filter->text().isEmpty());
            QCOMPARE(ShownNames(d), Names(NoOthers));
            QCOMPARE(d->SelectedRow(), 0);
            QTest::keyClick(d->Filter, Qt::Key_Return);
        });
        const Outcome second = Run(path);
        QVERIFY(second.accepted);
        QCOMPARE(QString::fromStdString(second.name), QString("Казань"));
        QCOMPARE(second.k1, 1.5);
    }

    void emptyName()
    {
        const QString path = WriteFile({{"", 1.25, 0.75}, {"Тула", 1.1, 0.7}});
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            // A record with an empty name is still a row that can be chosen. The empty string then
            // returned differs from the sentinel, so it counts as written.
            QCOMPARE(ShownNames(d), QStringList({"", "Тула"}));
            QTest::keyClick(d->Filter, Qt::Key_Return);
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        QCOMPARE(o.name, std::string());
        QCOMPARE(o.k1, 1.25);
        QCOMPARE(o.k2, 0.75);
    }

    // 2 GiB of records, nearly all of them empty: the dialog opens with all of
    // them, a filter scans in slices while the list goes on painting, a newer
    // text drops an older scan, and stepping back needs no scan.
    void hugeSparseFile()
    {
        // The shift is done in 64 bits because 2 to the power of 31 does not fit into a 32-bit
        // int. The division below drops a last incomplete record.
        const qint64 size = qint64(1) << 31;
        const int count = int(size / qint64(TerritoryRecordSize));
        const QString path = WriteSparse(size,
                                         {{0, {"Москва", 2.0, 1.2}},
                                          {count / 2, {"Тверь", 1.2, 0.8}},
                                          {count - 1, {"прочие города", 1.0, 0.5}}});
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            const auto* model = qobject_cast<const TerritoryModel*>(d->SelList->model());
            QVERIFY(model);
            QCOMPARE(model->rowCount(), count);
            QCOMPARE(d->SelectedRow(), 0);

            // The first filter builds its data over all 2 GiB: far longer than a slice.
            PaintCount painted(d->SelList->viewport());
            uitest::TypeText(d->Filter, "т");
            // Typing must return while the scan is still going on, otherwise there would be
            // nothing for the next steps to interrupt.
            QVERIFY(model->Filtering());
            QCOMPARE(model->rowCount(), count);  // the rows before stay meanwhile
            // A newer text drops the scan for "т": its rows never come.
            QTest::keyClick(d->Filter, Qt::Key_Backspace);
            uitest::TypeText(d->Filter, "м");
            // The loop asks for a repaint in each round and lets the event loop run, so slices of
            // the scan and paints can take turns. Were the scan to run in one piece, the list
            // would get no chance to paint and the count below would stay 0.
            while (model->Filtering()) {
                d->SelList->viewport()->update();
                QCoreApplication::processEvents();
            }
            QVERIFY2(painted.paints > 0, "the list did not paint during the scan");
            QCOMPARE(ShownNames(d), QStringList({"Москва", "прочие города"}));
            QCOMPARE(d->SelectedRow(), 0);
            // The wait gives slices left over from the dropped scan time to run. If one still
            // delivered, "Тверь" would turn up in the list.
            QTest::qWait(100);
            QCOMPARE(ShownNames(d), QStringList({"Москва", "прочие города"}));

            QTest::keyClick(d->Filter, Qt::Key_Backspace);
            QVERIFY(!model->Filtering());
            QCOMPARE(model->rowCount(), count);
            QCOMPARE(d->SelectedRow(), 0);
            // Row 1 is one of the records never written to the file, so its zero bytes must come
            // back as an empty name and the number 0.0.
            QTest::keyClick(d->Filter, Qt::Key_Down);
            QTest::keyClick(d->Filter, Qt::Key_Return);
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        QCOMPARE(o.name, std::string());
        QCOMPARE(o.k1, 0.0);
        QFile::remove(path);
    }

    // Enter after any number of slices of a filter scan accepts the row shown
    // at that moment, and cancelling writes nothing; a slice that would have
    // run before the dialog's loop ends (the processEvents below) changes
    // nothing. Each slice is one step of the scan, so every count is tried.
    void acceptDuringAFilterScan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accept");
        QTest::newRow("matches, accepted") << "тв" << true;
        QTest::newRow("no match, accepted") << "щщ" << true;
        QTest::newRow("matches, cancelled") << "тв" << false;
    }

    void acceptDuringAFilterScan()
    {
        QFETCH(QString, text);
        QFETCH(bool, accept);
        // The file is a little longer than two slices of records, and the matches for "тв" lie in
        // the second and third block. The scan therefore needs several steps, and the rows shown
        // can change between them.
        constexpr qint64 block = TerritoryFilter::SliceRecords;
        const QString path = WriteSparse((2 * block + 100) * qint64(TerritoryRecordSize),
                                         {{0, {"Москва", 2.0, 1.2}},
                                          {1, {"Самара", 1.4, 0.8}},
                                          {block + 5, {"Тверь", 1.2, 0.8}},
                                          {2 * block + 50, {"Тверская обл", 1.4, 0.9}}});
        bool finished = false;
        // Each round opens the dialog anew and stops the scan one slice later than the round
        // before, until the scan gets to its end. The bound of 100 keeps a scan that never ends
        // from looping for ever, and the check after the loop then fails.
        for (int slices = 1; !finished && slices < 100; ++slices) {
            Outcome shown;
            uitest::WhenModalOpen([&](QWidget* dialog) {
                TfrmSelCity* d = City(dialog);
                auto* model = qobject_cast<TerritoryModel*>(d->SelList->model());
                QVERIFY(model);
                // With no time allowed, a slice ends after its smallest step, so the number of
                // calls decides how far the scan has come and not the speed of the machine.
                model->SetSliceTime(std::chrono::nanoseconds(0));
                d->Filter->setText(text);  // its first slice
                // Setting the text has already done the first slice, so for slices = 3 the loop
                // adds two more calls.
                for (int k = 1; k < slices; ++k)
                    model->ContinueFilter();
                finished = !model->Filtering();
                // The expected result is read from the dialog at this very moment. Which record it
                // is depends on how far the scan has got, so it cannot be a fixed name; with no
                // row selected, Enter has to write nothing.
                const int row = d->SelectedRow();
                shown.accepted = row >= 0;
                if (row >= 0) {
                    shown.name = CellText(d, row, 0).toStdString();
                    shown.k1 = model->RecordAt(row).TerritoryK1;
                    shown.k2 = model->RecordAt(row).TerritoryK2;
                }
                if (accept)
                    QTest::keyClick(d->Filter, Qt::Key_Return);
                if (d->isVisible())  // cancelled, or Enter over no row
                    d->Button1->click();
                // Both accepting and cancelling must have ended the scan by now, even though the
                // dialog object still exists while these steps run.
                QVERIFY(!model->Filtering());
                QCoreApplication::processEvents();
            });
            Outcome o;
            try {
                // An exception is caught here so that the report can name the number of slices at
                // which it came.
                o = Run(path);
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QString("after %1 slices: %2").arg(slices).arg(e.what())));
            }
            const QByteArray where = QString("after %1 slices").arg(slices).toUtf8();
            if (!accept || !shown.accepted) {
                QVERIFY2(Untouched(o), where);
                continue;
            }
            QVERIFY2(o.accepted, where);
            QCOMPARE(QString::fromStdString(o.name), QString::fromStdString(shown.name));
            QCOMPARE(o.k1, shown.k1);
            QCOMPARE(o.k2, shown.k2);
        }
        QVERIFY(finished);
        QFile::remove(path);
    }

    // Under a limit on address space, a sparse file larger than the limit
    // gives the records that fit, filters and clears, and the program ends
    // normally: no crash and no error box; the title says the list is partial.
    void underAMemoryLimit_data()
    {
        // In every row the file is larger than the limit, so its records can never all be held in
        // the address space at once.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        const qint64 GiB = qint64(1) << 30;
        QTest::newRow("2 GiB file, 1.5 GiB limit") << 2 * GiB << 3 * GiB / 2;
        QTest::newRow("4 GiB file, 1.5 GiB limit") << 4 * GiB << 3 * GiB / 2;
        QTest::newRow("4 GiB file, 1 GiB limit") << 4 * GiB << GiB;
    }

    void underAMemoryLimit()
    {
        if (Sanitized)
            QSKIP("the address sanitizer needs more address space than any limit leaves");
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        const QString path = WriteSparse(size, {{0, {"Москва", 2.0, 1.2}}});
        QProcess probe;
        // The work is done in a separate program because the limit applies to a whole process; set
        // here, it would hold for all later tests as well. The last two arguments are the filter
        // texts to apply: first "моск", then an empty one to clear the filter.
        probe.start(
            "prlimit",
            {QString("--as=%1").arg(limit), "--", TERRITORY_DIALOG_PROBE, path, "моск", ""});
        QVERIFY(probe.waitForFinished(60000));
        // The file is deleted before any result is checked, because a failed check leaves the
        // function at once.
        QFile::remove(path);
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        // A count line, then the title, a step.
        const QStringList lines =
            QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // There are three steps with two lines each: the opening, the filter "моск" and the
        // cleared filter.
        QCOMPARE(lines.size(), 6);
        const int opened = lines[0].section(' ', 1).toInt();
        const qint64 records = size / qint64(TerritoryRecordSize);
        QVERIFY(lines[0].startsWith("opened "));
        // The number of records that fit depends on the machine, so only its range is fixed: at
        // least one, but fewer than the file holds.
        QVERIFY2(opened > 0 && opened < records, qPrintable(lines[0]));
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // Both numbers are written the Russian way, with digit groups, and the same text is
        // expected in the titles of all three steps.
        const QString file = russian.toString(opened) + " из " + russian.toString(records);
        const QString caption = "title Выберите территорию использования ТС — ";
        QCOMPARE(lines[1], caption + "показаны " + file);
        QCOMPARE(lines[2], QString("filter 1"));
        QCOMPARE(lines[3], caption + "поиск по " + file + " записей");
        // Clearing the filter has to bring back exactly the records loaded at the opening, and
        // with them the first title, which the last check compares.
        QCOMPARE(lines[4], QString("filter %1").arg(opened));
        QCOMPARE(lines[5], lines[1]);
    }
};

UITEST_MAIN(TestTerritoryDialog)
#include "test_territory_dialog.moc"
