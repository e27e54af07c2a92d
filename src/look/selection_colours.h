// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws a list's items as the style does, with the selection in colours of
// its own. The colours go to the items alone, never into the list's palette:
// a palette of its own at each opening of a dialog would give the style's
// cached pictures of headers and scroll bars a new key each time, and fill
// Qt's pixmap cache with copies.
class SelectionColours final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SelectionColours(QObject* parent = nullptr);

    void Use(const QColor& highlight, const QColor& text);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QColor highlight_;
    QColor text_;
};
