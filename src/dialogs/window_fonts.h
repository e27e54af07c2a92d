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
