// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

class QEvent;
class QTableView;
class QWidget;

// Every text with a colour of its own gets a partner for what it is drawn on.
// The designed colours stay wherever they read against the desktop's colour
// scheme; where they do not (a dark scheme), colours of the scheme stand in, or
// the designed colour lightened or darkened in its own hue.

// The contrast of text against its background that still reads (WCAG AA):
// normal text, and large text (14 points bold and above).
inline constexpr double NormalTextContrast = 4.5;
inline constexpr double LargeTextContrast = 3.0;
// The enhanced ratio (WCAG AAA) for normal text.
inline constexpr double EnhancedTextContrast = 7.0;
// What a selected list row's colours reach under a light scheme, so that its
// smoothed text still reads at 4.5:1 where drawn.
inline constexpr double LightSelectionContrast = 5.5;

// The WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `text` where it reaches `ratio` against `background`; otherwise the same hue
// and saturation, lightened on a dark background and darkened on a light one,
// just until it does (up to white or black, which reach 4.5:1 on any ground).
QColor Readable(const QColor& text, const QColor& background, double ratio);

// The desktop's scheme as a widget of this kind gets it, none of the program's
// own colours in it.
QPalette SchemePalette(const QWidget& widget);

// True for a scheme of light text on dark ground.
bool IsDarkScheme(const QPalette& scheme);

// True for the events after which the scheme's colours may be new.
bool IsPaletteChange(const QEvent& event);

// A window's face in the button colour, as the design has it; its text stays
// the scheme's window text where that reads on the face, else the button text.
void UseWindowFace(QWidget& window);

// A choice label: white with the window text where that reads, else the
// scheme's base with its text.
void UseChoiceColours(QWidget& label);

// A label in a colour of its own on its parent's face: `designed` where it
// reads with `ratio`, otherwise `fallback` (by default `designed`) made to read.
void UseTextColour(QWidget& label, const QColor& designed, double ratio,
                   const QColor& fallback = QColor());

// The premium, the number the window is for, in `designed` on its parent's
// face. On a light face the designed colour stays wherever it reads as the
// large text it is (the design's own green reaches 4.47:1 on the light
// scheme's face), and is darkened to 3:1 where not; on a dark face it is
// lightened to the ratio of normal text, 4.5:1.
void UseResultColour(QWidget& label, const QColor& designed);

// The selection of a list keeps the active colours while the list has no focus,
// and its text reads on it under every scheme (the light one's highlight too).
void UseReportColours(QTableView& view);
