// SPDX-License-Identifier: MIT
#include "window/whole_area_check_box.h"

// Replaces the style's hit test with the widget's full rectangle.
WholeAreaCheckBox::WholeAreaCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{}

bool WholeAreaCheckBox::hitButton(const QPoint& pos) const
{
    // Both use the widget's own coordinates, so no mapping is needed.
    return rect().contains(pos);
}
