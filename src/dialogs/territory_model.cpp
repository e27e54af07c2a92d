// SPDX-License-Identifier: MIT
#include "dialogs/territory_model.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "engine/number_text.h"
#include "tables/cp1251.h"

namespace {

enum Column { NameColumn, K1Column, K2Column, ColumnCount };

// A scan runs this long between two looks at the event queue: short enough for
// the window to repaint and take keys smoothly.
constexpr std::chrono::milliseconds Slice{40};
// Building the filter's data while nothing else happens: short enough that a
// key typed meanwhile is not kept waiting.
constexpr std::chrono::milliseconds IdleSlice{8};
// The first such slice waits this long after it is asked for, so that the
// frame asked for with it is painted and shown first; no one types sooner.
constexpr std::chrono::milliseconds IdleStart{20};

// The processor time this process has used: a key's work is measured by it,
// so that a test's keys stay one filter each however busy the machine is.
std::chrono::nanoseconds ProcessorTime()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(double(std::clock()) / CLOCKS_PER_SEC));
}

// Only the first coefficient column is right-aligned.
Qt::Alignment ColumnAlignment(int column)
{
    return (column == K1Column ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

TerritoryModel::TerritoryModel(TerritoryRecords& records, std::string decimalSeparator,
                               std::size_t maxKeptRows, QObject* parent)
    : QAbstractTableModel(parent), records_(records), separator_(std::move(decimalSeparator)),
      filter_(records, maxKeptRows), slice_(Slice)
{
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, &TerritoryModel::ContinueFilter);
    turn_.setInterval(0);
    turn_.setSingleShot(true);
    connect(&turn_, &QTimer::timeout, this, &TerritoryModel::NextTurn);
    connect(&prepare_, &QTimer::timeout, this, &TerritoryModel::PrepareSlice);
}

void TerritoryModel::TypeFilter(const QString& filter)
{
    if (waiting_ || (keyWork_ > std::chrono::nanoseconds::zero() && keyWork_ >= slice_)) {
        waiting_ = filter;
        turn_.start();
        return;
    }
    const auto start = ProcessorTime();
    ApplyFilter(filter);
    keyWork_ += ProcessorTime() - start;
    if (!turn_.isActive())
        turn_.start();
}

void TerritoryModel::ApplyWaitingFilter()
{
    if (!waiting_)
        return;
    const QString text = std::move(*waiting_);
    waiting_.reset();
    const auto start = ProcessorTime();
    ApplyFilter(text);
    keyWork_ += ProcessorTime() - start;
}

void TerritoryModel::NextTurn()
{
    keyWork_ = std::chrono::nanoseconds::zero();
    if (waiting_) {
        ApplyWaitingFilter();
        turn_.start();  // keys queued meanwhile are measured against this one
    }
}

void TerritoryModel::PrepareFilter()
{
    prepare_.start(IdleStart);
}

void TerritoryModel::PrepareSlice()
{
    if (filter_.Prepare(IdleSlice))
        prepare_.stop();
    else if (prepare_.interval() != 0)
        prepare_.setInterval(0);  // then one slice after another as the loop comes round
}

void TerritoryModel::ApplyFilter(const QString& filter)
{
    waiting_.reset();  // this text is newer
    const std::string text = filter.toStdString();
    if (!filter_.Pending() && text == filter_.ShownText())
        return;  // already shown: the opening's empty filter costs nothing
    std::optional<std::string> key;
    std::string cp1251;
    if (Utf8ToCp1251(text, cp1251))
        key = Cp1251UpperCase(cp1251);
    filter_.Start(text, key);
    slices_.stop();
    ContinueFilter();
}

void TerritoryModel::ContinueFilter()
{
    if (waiting_) {
        ApplyWaitingFilter();
        return;
    }
    if (!filter_.Pending())
        return;
    if (!filter_.Work(slice_)) {
        slices_.start();
        return;
    }
    slices_.stop();
    Show();
}

void TerritoryModel::Show()
{
    beginResetModel();
    filter_.Commit();
    endResetModel();
}

void TerritoryModel::StopFilter()
{
    slices_.stop();
    turn_.stop();
    prepare_.stop();
    waiting_.reset();
    keyWork_ = std::chrono::nanoseconds::zero();
    filter_.Drop();
}

std::size_t TerritoryModel::MatchCount() const
{
    return filter_.MatchCount();
}

bool TerritoryModel::Filtering() const
{
    return waiting_ || filter_.Pending();
}

std::size_t TerritoryModel::RecordIndex(int row) const
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("no such territory row");
    return filter_.RecordAt(static_cast<std::size_t>(row));
}

TerritoryRecord TerritoryModel::RecordAt(int row) const
{
    return records_.Record(RecordIndex(row));
}

int TerritoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(filter_.RowCount());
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
    const std::size_t record = RecordIndex(index.row());
    switch (index.column()) {
    case NameColumn: return QString::fromStdString(Cp1251ToUtf8(records_.Name(record)));
    case K1Column:
        return QString::fromStdString(
            CoefficientColumnText(records_.Record(record).TerritoryK1, separator_));
    case K2Column:
        return QString::fromStdString(
            CoefficientColumnText(records_.Record(record).TerritoryK2, separator_));
    default: return {};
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
    case NameColumn: return QStringLiteral("Населенный пункт");
    case K1Column: return QStringLiteral("Коэфф. 1");
    case K2Column: return QStringLiteral("Коэфф. 2");
    default: return {};
    }
}
