// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>
#include <QTimer>

#include <cstddef>
#include <string>

#include "dialogs/territory_filter.h"
#include "tables/territory_records.h"

// The rows of the territory list over the records where they lie: a row is
// decoded only when the view asks for it, and the filter keeps only the
// indices of the shown records. The records belong to the dialog and outlive
// this model.
class TerritoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Shows every record, in file order. `decimalSeparator` is the user's,
    // used for the coefficient columns.
    TerritoryModel(const TerritoryRecords& records, std::string decimalSeparator,
                   QObject* parent = nullptr);

    // Shows, in file order, the records whose upper-cased name holds the
    // upper-cased `filter` (all of them for an empty filter) and every record
    // whose name holds "прочие" in any case. The filter is compared in cp1251:
    // a character that cp1251 lacks can match no name. The rows change with a
    // model reset, at once when the scan is short; a long one goes on between
    // events (the rows before stay until it ends) and a newer filter drops it.
    void ApplyFilter(const QString& filter);

    // Whether a filter is still being worked out.
    bool Filtering() const;

    // The record behind a shown row, and its index in the file.
    TerritoryRecord RecordAt(int row) const;
    std::size_t RecordIndex(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void GoOn();
    void Show();

    const TerritoryRecords& records_;
    std::string separator_;
    TerritoryFilter filter_;
    QTimer slices_;  // goes on with a long scan once the events waiting are handled
};
