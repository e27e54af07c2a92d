// SPDX-License-Identifier: MIT
// The territory list's row header takes a shorter way through a model reset
// that leaves fewer rows. Side by side with a plain QTableView over a model of
// the same rows, set up as the dialog sets its list, the header and the view
// must end every change of the rows as Qt's own header ends it: the same rows,
// the same length and places, the same scroll range, the same row under a
// point, and the same count told through sectionCountChanged.

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "dialogs/dialog_look.h"
#include "dialogs/quiet_table_view.h"
#include "dialogs/uniform_row_header.h"
#include "support/uitest.h"

namespace {

// As many rows as asked for, each told by a model reset.
class RowsModel final : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("%1:%2").arg(index.row()).arg(index.column());
    }
    void SetRows(int rows)
    {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }

private:
    int rows_ = 0;
};

// A list over its own model, made as the dialog makes it.
struct List {
    explicit List(QTableView* made) : view(made)
    {
        UseReportView(view.get(), QFont());
        view->setModel(&model);
        view->resize(500, 200);
    }

    RowsModel model;
    std::unique_ptr<QTableView> view;
};

enum class Before { Nothing, HideRow, ResizeRow };

// The arguments of each signal caught.
QList<QList<QVariant>> Told(const QSignalSpy& spy)
{
    return spy;
}

}  // namespace

class TestUniformRowHeader : public QObject {
    Q_OBJECT

private slots:
    void listMakesTheHeader()
    {
        QuietTableView view;
        QVERIFY(qobject_cast<UniformRowHeader*>(view.verticalHeader()));
        QCOMPARE(view.verticalHeader()->orientation(), Qt::Vertical);
    }

    void endsAsQtsOwnHeader_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<Before>("before");
        QTest::addColumn<int>("row");  // the row hidden or resized before
        QTest::newRow("fewer rows") << 5000 << 1200 << Before::Nothing << 0;
        QTest::newRow("one row fewer") << 5 << 4 << Before::Nothing << 0;
        QTest::newRow("down to one row") << 5000 << 1 << Before::Nothing << 0;
        QTest::newRow("down to none") << 5000 << 0 << Before::Nothing << 0;
        QTest::newRow("more rows") << 1200 << 5000 << Before::Nothing << 0;
        QTest::newRow("from none") << 0 << 5000 << Before::Nothing << 0;
        QTest::newRow("as many rows") << 1200 << 1200 << Before::Nothing << 0;
        QTest::newRow("fewer, a kept row hidden") << 5000 << 1200 << Before::HideRow << 7;
        QTest::newRow("fewer, a dropped row hidden") << 5000 << 1200 << Before::HideRow << 3000;
        QTest::newRow("fewer, a kept row taller") << 5000 << 1200 << Before::ResizeRow << 7;
        QTest::newRow("fewer, a dropped row taller") << 5000 << 1200 << Before::ResizeRow << 3000;
    }

    void endsAsQtsOwnHeader()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(Before, before);
        QFETCH(int, row);
        List quiet(new QuietTableView);
        List plain(new QTableView);
        for (List* list : {&quiet, &plain}) {
            list->model.SetRows(from);
            list->view->show();
            if (before == Before::HideRow)
                list->view->setRowHidden(row, true);
            if (before == Before::ResizeRow) {
                list->view->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
                list->view->setRowHeight(row, 3 * list->view->rowHeight(0));
            }
        }
        QVERIFY(QTest::qWaitForWindowExposed(quiet.view.get()));
        QVERIFY(QTest::qWaitForWindowExposed(plain.view.get()));
        QSignalSpy quietCounts(quiet.view->verticalHeader(), &QHeaderView::sectionCountChanged);
        QSignalSpy plainCounts(plain.view->verticalHeader(), &QHeaderView::sectionCountChanged);
        quiet.model.SetRows(to);
        plain.model.SetRows(to);
        QCOMPARE(Told(quietCounts), Told(plainCounts));
        QCOMPARE(quietCounts.size(), from == to ? 0 : 1);

        const QHeaderView* mine = quiet.view->verticalHeader();
        const QHeaderView* qts = plain.view->verticalHeader();
        QCOMPARE(mine->count(), to);
        QCOMPARE(mine->count(), qts->count());
        QCOMPARE(mine->length(), qts->length());
        QCOMPARE(mine->hiddenSectionCount(), qts->hiddenSectionCount());
        for (int r : {0, row, to / 2, to - 1}) {
            if (r < 0 || r >= to)
                continue;
            QCOMPARE(mine->isSectionHidden(r), qts->isSectionHidden(r));
            QCOMPARE(mine->sectionSize(r), qts->sectionSize(r));
            QCOMPARE(mine->sectionPosition(r), qts->sectionPosition(r));
        }
        for (int y : {0, mine->length() / 2, mine->length() - 1, mine->length() + 5})
            QCOMPARE(mine->logicalIndexAt(y), qts->logicalIndexAt(y));
        QCOMPARE(quiet.view->verticalScrollBar()->maximum(),
                 plain.view->verticalScrollBar()->maximum());
        quiet.view->scrollToBottom();
        plain.view->scrollToBottom();
        QCOMPARE(quiet.view->rowAt(quiet.view->viewport()->height() - 1),
                 plain.view->rowAt(plain.view->viewport()->height() - 1));
    }
};

UITEST_MAIN(TestUniformRowHeader)
#include "test_uniform_row_header.moc"
