// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

class QWidget;

// The windows were designed at 96 dots per inch. Every designed place, size and
// text height goes through Scaled, so that every window keeps its proportions,
// and its proportions to the others, on a screen of another logical resolution.

// The logical dpi over 96 of the screen that the widget is on (for a window not
// yet shown, the screen that its place lies on), the primary screen's without
// one.
double DesignScale(const QWidget* widget);

// A designed length at a scale, to the nearest pixel.
int Scaled(double scale, int designed);
int Scaled(const QWidget* widget, int designed);
QSize Scaled(const QWidget* widget, QSize designed);
