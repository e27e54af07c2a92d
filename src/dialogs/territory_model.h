#pragma once

#include <QAbstractTableModel>

#include <string>
#include <string_view>
#include <vector>

#include "tables/territory_file.h"

// The rows of the territory list: a view over the loaded records that holds only
// the indices of the shown ones, so a filter change over a large file costs one
// pass over the names and one model reset, never a widget per row.
// The records belong to the dialog and outlive this model.
class TerritoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Upper-cases every name once; shows every record. `decimalSeparator` is
    // the user's, used for the coefficient columns.
    TerritoryModel(const TerritoryList& records, std::string decimalSeparator,
                   QObject* parent = nullptr);

    // Shows, in file order, the records whose upper-cased name holds the
    // upper-cased `filter` (all of them for an empty filter) and every record
    // whose name holds "прочие" in any case. The filter is compared in cp1251:
    // a character that cp1251 lacks can match no name.
    void ApplyFilter(const QString& filter);

    // The record behind a shown row.
    const TerritoryRecord& RecordAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Sets marks[i] to 1 for every record whose upper-cased name holds `key`
    // (not empty); one search through all the names at once.
    void MarkHolding(std::string_view key, std::vector<unsigned char>& marks) const;

    const TerritoryList& records_;
    std::string separator_;
    std::string upperNames_;             // every upper-cased name, back to back
    std::vector<std::size_t> starts_;  // name i is [starts_[i], starts_[i + 1])
    std::vector<unsigned char> other_;   // 1 where the name holds "прочие"
    std::vector<int> shown_;             // record index per row
};
