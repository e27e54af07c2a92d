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

namespace {

// The pixels qDrawShadePanel draws at line width 1, as four filled strips: its
// lines take the painter's line stroker, some 30 times the work. Only where the
// result is the same: opaque colours on unscaled pixels, a bevel of 4 x 4 at least.
bool DrawnAsStrips(QPainter& painter, const QRect& r, const QPalette& palette, bool sunken)
{
    const QColor light = palette.light().color();
    const QColor shade = palette.dark().color();
    if (painter.device()->devicePixelRatio() != 1 || light.alpha() != 255 || shade.alpha() != 255
        || r.width() < 4 || r.height() < 4)
        return false;
    const QColor& topLeft = sunken ? shade : light;
    const QColor& bottomRight = sunken ? light : shade;
    painter.fillRect(r.x(), r.y(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.x(), r.y(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.x(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.y(), 1, r.height() - 1, bottomRight);
    return true;
}

void DrawBevel(QPainter& painter, const QRect& r, const QPalette& palette, bool sunken)
{
    if (!DrawnAsStrips(painter, r, palette, sunken))
        qDrawShadePanel(&painter, r, palette, sunken, 1);
}

}  // namespace

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    DrawBevel(painter, outer, palette(), false);
    DrawBevel(painter, outer.adjusted(1, 1, -1, -1), palette(), true);
}
