// SPDX-License-Identifier: MIT
#include "look/selection_colours.h"

SelectionColours::SelectionColours(QObject* parent) : QStyledItemDelegate(parent) {}

void SelectionColours::Use(const QColor& highlight, const QColor& text)
{
    highlight_ = highlight;
    text_ = text;
}

void SelectionColours::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Active and inactive alike: the selection keeps its colours while the
    // list has no focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        option->palette.setColor(group, QPalette::Highlight, highlight_);
        option->palette.setColor(group, QPalette::HighlightedText, text_);
    }
}
