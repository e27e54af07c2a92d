// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QRect>

namespace support {

// The colours of a text as it was drawn: the commonest colour of an area is
// taken as what the text is drawn on, and of the other colours there the one of
// the greatest contrast to it as the text (the fully covered pixels of its
// strokes, not their smoothed edges).
struct RenderedText {
    QColor Background;
    QColor Ink;
    double Contrast = 1;    // the WCAG ratio of the two
    QList<QColor> Colours;  // every colour of the area, each once
};

RenderedText ReadText(const QImage& image, QRect area);

// How much of `ink` over `background` the colour `pixel` is: 0 for the
// background, 1 for the ink itself.
double Blend(const QColor& ink, const QColor& background, const QColor& pixel);

// True when every colour of the text's area is `ink` laid over its background
// at some coverage, to a rounding of the channels.
bool OnlyBlendsOf(const QColor& ink, const RenderedText& text);

// The WCAG contrast ratio of two colours, 1 to 21; worked out here apart from
// the program's own.
double WcagContrast(const QColor& a, const QColor& b);

// A dark colour scheme as the desktops of today ship one (qt6ct's "darker",
// GTK's Adwaita-dark): near-white text on dark grey faces and bases. Where
// DarkDesktop() holds, the desktop's own scheme, as the program found it at the
// first call.
QPalette DarkPalette();

// KDE's Breeze Dark as Qt takes it from Plasma: blue-grey faces, a light blue
// highlight under near-white text.
QPalette BreezeDarkPalette();

// True when the run is on a desktop with a dark scheme (OSAGO_TEST_DARK_DESKTOP
// set): the light scheme cannot be tested there.
bool DarkDesktop();

// What a colour test does first: the Russian locale, and the palette as the
// platform gives it kept in `designed`, to go back to. False when the run is
// on a dark desktop whose scheme is not dark after all.
bool StartColourTest(QPalette& designed);

}  // namespace support
