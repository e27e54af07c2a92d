// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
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
    TerritoryModel(TerritoryRecords& records, std::string decimalSeparator,
                   std::size_t maxKeptRows = std::numeric_limits<std::size_t>::max(),
                   QObject* parent = nullptr);

    // Shows, in file order, the records whose upper-cased name holds the
    // upper-cased `filter` (all of them for an empty filter) and every record
    // whose name holds "прочие" in any case. The filter is compared in cp1251:
    // a character that cp1251 lacks can match no name. The rows change with a
    // model reset, at once when the scan is short; a long one goes on between
    // events (the rows before stay until it ends) and a newer filter drops it.
    void ApplyFilter(const QString& filter);
    // The same for a text as the user types it: applied at once, unless the
    // keys taken since the event loop last came round have used up a slice
    // already; then it waits for the loop to come round, and of all the texts
    // waiting so only the last is applied. A burst of queued keys so costs
    // about one filter, however many keys it holds.
    void TypeFilter(const QString& filter);
    // Applies a text still waiting now, as its key would have.
    void ApplyWaitingFilter();
    // Builds the filter's data in the event loop's idle time, a short slice at
    // a time, so that the first letter finds it ready.
    void PrepareFilter();

    // How many records the filter shown matches; more than rowCount() when
    // not all of them could be held.
    std::size_t MatchCount() const;
    // The filter text whose rows are shown (UTF-8).
    const std::string& ShownText() const { return filter_.ShownText(); }

    // Whether the filter's data is built (or will not be), as PrepareFilter() does.
    bool FilterPrepared() const { return filter_.FilterDataBuilt(); }

    // Whether a filter is still being worked out, or waits to be.
    bool Filtering() const;
    // Goes on with that filter for one slice, as the event loop does between
    // events, beginning with a text that waits; the rows change when it ends.
    void ContinueFilter();
    // Drops the filter being worked out and any text waiting; the rows shown stay.
    void StopFilter();
    // How long a slice works before it looks at the event loop again; zero
    // makes each slice one step of the scan, as tests count them, and makes
    // every key after the first of a turn of the event loop wait.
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
    void NextTurn();
    void PrepareSlice();

    TerritoryRecords& records_;
    std::string separator_;
    TerritoryFilter filter_;
    std::chrono::nanoseconds slice_;
    QTimer slices_;  // goes on with a long scan once the events waiting are handled
    // Fires once the events queued when a key was taken have been handled.
    QTimer turn_;
    std::chrono::nanoseconds keyWork_{0};  // spent on keys since the loop came round
    std::optional<QString> waiting_;       // the text typed, not yet applied
    QTimer prepare_;
};
