// SPDX-License-Identifier: MIT
#include "window/premium_label.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

PremiumLabel::PremiumLabel(QWidget* parent) : QLabel(parent)
{
    // Not Tab alone: where the desktop has Tab reach only the controls that
    // take text and lists, it would pass over a TabFocus control.
    setFocusPolicy(Qt::StrongFocus);
}

void PremiumLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}
