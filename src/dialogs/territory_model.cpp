#include "dialogs/territory_model.h"

#include <string_view>

#include "engine/number_text.h"
#include "tables/cp1251.h"

namespace {

enum Column { NameColumn, K1Column, K2Column, ColumnCount };

// Only the first coefficient column is right-aligned.
Qt::Alignment ColumnAlignment(int column)
{
    return (column == K1Column ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

std::string UpperOther()
{
    std::string other;
    Utf8ToCp1251("прочие", other);
    return Cp1251UpperCase(other);
}

}  // namespace

TerritoryModel::TerritoryModel(const TerritoryList& records, std::string decimalSeparator,
                               QObject* parent)
    : QAbstractTableModel(parent), records_(records), separator_(std::move(decimalSeparator))
{
    const std::string other = UpperOther();
    starts_.reserve(records_.size() + 1);
    other_.reserve(records_.size());
    for (const TerritoryRecord& record : records_) {
        starts_.push_back(upperNames_.size());
        const std::string upper = Cp1251UpperCase(record.Name);
        other_.push_back(upper.find(other) != std::string::npos);
        upperNames_ += upper;
    }
    starts_.push_back(upperNames_.size());
    ApplyFilter(QString());
}

void TerritoryModel::ApplyFilter(const QString& filter)
{
    beginResetModel();
    shown_.clear();
    // Should this run out of memory, the rows found so far stay and the rest are
    // not shown: the list never takes the dialog down.
    try {
        std::string key;
        const bool encodable = Utf8ToCp1251(filter.toStdString(), key);
        key = Cp1251UpperCase(key);
        const std::string_view names = upperNames_;
        shown_.reserve(records_.size());
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const std::string_view name = names.substr(starts_[i], starts_[i + 1] - starts_[i]);
            if ((encodable && (key.empty() || name.find(key) != std::string_view::npos)) || other_[i])
                shown_.push_back(static_cast<int>(i));
        }
    } catch (...) {
    }
    endResetModel();
}

const TerritoryRecord& TerritoryModel::RecordAt(int row) const
{
    return records_[static_cast<std::size_t>(shown_.at(static_cast<std::size_t>(row)))];
}

int TerritoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TerritoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TerritoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return ColumnAlignment(index.column()).toInt();
    if (role != Qt::DisplayRole)
        return {};
    const TerritoryRecord& record = RecordAt(index.row());
    switch (index.column()) {
    case NameColumn:
        return QString::fromStdString(Cp1251ToUtf8(record.Name));
    case K1Column:
        return QString::fromStdString(CoefficientColumnText(record.TerritoryK1, separator_));
    case K2Column:
        return QString::fromStdString(CoefficientColumnText(record.TerritoryK2, separator_));
    default:
        return {};
    }
}

QVariant TerritoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return ColumnAlignment(section).toInt();
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Населенный пункт");
    case K1Column:
        return QStringLiteral("Коэфф. 1");
    case K2Column:
        return QStringLiteral("Коэфф. 2");
    default:
        return {};
    }
}
