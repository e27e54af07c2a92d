// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <limits>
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
    // `maxKeptRows` bounds the row indices the filter holds (TerritoryFilter).
    TerritoryModel(const TerritoryRecords& records, std::string decimalSeparator,
                   std::size_t maxKeptRows = std::numeric_limits<std::size_t>::max(),
                   QObject* parent = nullptr);

    // Shows, in file order, the records whose upper-cased name holds the
    // upper-cased `filter` (all of them for an empty filter) and every record
    // whose name holds "прочие" in any case. The filter is compared in cp1251:
    // a character that cp1251 lacks can match no name. The rows change with a
    // model reset, at once when the scan is short; a long one goes on between
    // events (the rows before stay until it ends) and a newer filter drops it.
    void ApplyFilter(const QString& filter);

    // How many records the filter shown matches; more than rowCount() when
    // not all of them could be held.
    std::size_t MatchCount() const;
    // The filter text whose rows are shown (UTF-8).
    const std::string& ShownText() const { return filter_.ShownText(); }

    // Whether a filter is still being worked out.
    bool Filtering() const;
    // Goes on with that filter for one slice, as the event loop does between
    // events; the rows change when it ends.
    void ContinueFilter();
    // Drops the filter being worked out; the rows shown stay.
    void StopFilter();
    // How long a slice works before it looks at the event loop again; zero
    // makes each slice one step of the scan, as tests count them.
    void SetSliceTime(std::chrono::nanoseconds slice) { slice_ = slice; }

    // The record behind a shown row, and its index in the file.
    TerritoryRecord RecordAt(int row) const;
    std::size_t RecordIndex(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void Show();

    const TerritoryRecords& records_;
    std::string separator_;
    TerritoryFilter filter_;
    std::chrono::nanoseconds slice_;
    QTimer slices_;  // goes on with a long scan once the events waiting are handled
};
