// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QSize>

class QScreen;
class QWidget;

// The windows were designed at 96 dots per inch for the desktop's default text
// size. Every designed place, size and text height goes through Scaled, so that
// every window keeps its proportions, and its proportions to the others, on a
// screen of another logical resolution or with a larger desktop text.

// The largest outer sizes of the designed windows at 96 dpi (frame and title
// bar included): the vehicle type dialog is the widest, the main window the
// tallest.
inline constexpr QSize LargestDesignedWindow{689, 408};

// How much larger than its default the desktop's general font is, as Qt reads
// it from the desktop's settings at start (GTK's or KDE's font): its point size
// over the point size that the desktop gives it by default, never below 1.
double DesktopTextScale();

// The scale at which windows are laid out on `screen` (or the primary screen):
// its logical dpi over 96 times DesktopTextScale, bounded so that the largest
// designed window fits the screen's available area.
double ScreenDesignScale(const QScreen* screen);

// ScreenDesignScale of the screen that the widget is on (for a window not yet
// shown, the screen that its place lies on).
double DesignScale(const QWidget* widget);

// A designed length at a scale, to the nearest pixel; a length that is
// designed positive stays at least one pixel.
int Scaled(double scale, int designed);
int Scaled(const QWidget* widget, int designed);
QSize Scaled(const QWidget* widget, QSize designed);

// Moves a top-level window not yet framed so that, with a frame of `frame`
// around it, it lies within the available area of its screen, as far as it is
// not larger than that area.
void KeepWithinScreen(QWidget* window, QMargins frame);
