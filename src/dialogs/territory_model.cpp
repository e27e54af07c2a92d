#include "dialogs/territory_model.h"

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
    // One pass over the records (a large list is far bigger than the cache),
    // then one fold over the names laid end to end.
    starts_.reserve(records_.size() + 1);
    upperNames_.reserve(records_.size() * 32);  // a typical name; longer ones grow it
    for (const TerritoryRecord& record : records_) {
        starts_.push_back(upperNames_.size());
        upperNames_ += record.Name;
    }
    starts_.push_back(upperNames_.size());
    Cp1251UpperCaseInPlace(upperNames_);
    MarkHolding(UpperOther(), other_);
    ApplyFilter(QString());
}

void TerritoryModel::MarkHolding(std::string_view key, std::vector<unsigned char>& marks) const
{
    marks.assign(records_.size(), 0);
    const std::string_view names = upperNames_;
    std::size_t i = 0;
    while (i < records_.size()) {
        const std::size_t hit = names.find(key, starts_[i]);
        if (hit == std::string_view::npos)
            break;
        while (starts_[i + 1] <= hit)
            ++i;
        // A hit that runs into the next name is none; nor can this name hold
        // another one, which would have to start later and end sooner.
        if (hit + key.size() <= starts_[i + 1])
            marks[i] = 1;
        ++i;
    }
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
        std::vector<unsigned char> matches;
        if (encodable && !key.empty())
            MarkHolding(key, matches);
        shown_.reserve(records_.size());
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const bool match = encodable && (key.empty() || matches[i]);
            if (match || other_[i])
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
