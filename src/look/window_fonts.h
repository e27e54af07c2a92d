// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

// The face of the texts of every window of the program: "MS Sans Serif" where
// the system has it, else the nearest sans-serif face that is installed (metric
// twins of the classic Windows faces first, since the layouts were made for
// their widths).
QString WindowFontFamily();

// That face at a pixel height (already scaled for the screen).
QFont WindowFont(int pixelSize, bool bold);

// The height of the window font every window uses unless a control sets its
// own: 8 points, 11 pixels at 96 dpi, before scaling.
inline constexpr int WindowFontPixels = 11;

// The width that a check box, push button or label gives its caption: what the
// style leaves beside the box, inside the frame, or the label's contents.
int CaptionRoom(const QWidget& control);

// The font narrowed until `text` fits `room` pixels: first the stretch, down
// to condensed, then the size. A text that fits keeps the font as it is; one
// that fits at no size gets the smallest.
QFont NarrowedToFit(QFont font, const QString& text, int room);

// Where a stand-in face is wider than the design's, so that the control's
// caption would be cut, narrows the control's font until the caption fits its
// room: first the stretch, down to condensed, then the size. A caption that
// fits keeps the font as it is.
void FitCaption(QWidget& control);
