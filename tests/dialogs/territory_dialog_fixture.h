// SPDX-License-Identifier: MIT
#pragma once

// What the territory dialog tests share: the territories they write, the
// dialog run through SelectTerritory over a file written into a temporary
// folder, and the ways they read the dialog.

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
#include "towns.h"

namespace citytest {

using Record = support::TestTerritory;

// One record with the name field filled with `filler` after the name.
inline QByteArray RecordBytes(const Record& r, char filler = '#')
{
    const QByteArray bytes = support::TerritoryRecordBytes(r, filler);
    if (bytes.isEmpty())
        qFatal("a fixture name cp1251 cannot store");
    return bytes;
}

using towns::Towns;

// No record holds "прочие".
inline const QList<Record> NoOthers = {
    {"Казань", 1.5, 0.9},
    {"Самара", 1.4, 0.8},
    {"Тула", 1.1, 0.7},
};

inline const char* const SentinelName = "unchanged";
inline constexpr double SentinelK = -3.5;

struct Outcome {
    bool accepted = false;
    std::string name = SentinelName;
    double k1 = SentinelK;
    double k2 = SentinelK;
};

inline bool Untouched(const Outcome& o)
{
    return !o.accepted && o.name == SentinelName && o.k1 == SentinelK && o.k2 == SentinelK;
}

inline QStringList Names(const QList<Record>& records)
{
    QStringList names;
    for (const Record& r : records)
        names << r.Name;
    return names;
}

inline QStringList ShownNames(const TfrmSelCity* d)
{
    QStringList names;
    const QAbstractItemModel* model = d->SelList->model();
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 0).data().toString();
    return names;
}

inline QString CellText(const TfrmSelCity* d, int row, int column)
{
    return d->SelList->model()->index(row, column).data().toString();
}

inline QPoint RowPoint(const TfrmSelCity* d, int row)
{
    const QModelIndex index = d->SelList->model()->index(row, 0);
    d->SelList->scrollTo(index);
    return d->SelList->visualRect(index).center();
}

inline TfrmSelCity* City(QWidget* dialog)
{
    auto* d = qobject_cast<TfrmSelCity*>(dialog);
    if (!d)
        qFatal("the modal window is no territory dialog");
    return d;
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Sanitized = true;
#else
inline constexpr bool Sanitized = false;
#endif
#else
inline constexpr bool Sanitized = false;
#endif

inline bool NoCityDialogLeft()
{
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<TfrmSelCity*>(w))
            return false;
    return true;
}

// A test class of the territory dialog: files in a folder of its own, and a
// modal dialog never left open.
class TerritoryDialogTest : public QObject {
protected:
    uitest::ModalWatchdog watchdog_;
    QTemporaryDir dir_;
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
        const QString path = dir_.filePath(QString("sparse%1.dat").arg(++files_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            qFatal("cannot make a sparse fixture file");
        for (const auto& [index, record] : records) {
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
};

}  // namespace citytest
