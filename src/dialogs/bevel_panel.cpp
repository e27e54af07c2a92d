// SPDX-License-Identifier: MIT
#include "dialogs/bevel_panel.h"

#include <QPainter>
#include <qdrawutil.h>

BevelPanel::BevelPanel(QWidget* parent) : QFrame(parent)
{
    // Both bevels together take two pixels on every side.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    qDrawShadePanel(&painter, outer, palette(), false, 1);
    qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), true, 1);
}
