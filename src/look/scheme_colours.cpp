// SPDX-License-Identifier: MIT
#include "look/scheme_colours.h"

#include <QApplication>
#include <QEvent>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "look/selection_colours.h"

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF())
        + 0.0722 * Linear(rgb.blueF());
}

// A fresh palette for the widget: the scheme's colours, none of them marked as
// set, so that the next change of scheme reaches every role not set again.
QPalette FreshPalette(const QWidget& widget)
{
    QPalette palette = SchemePalette(widget);
    palette.setResolveMask(0);
    return palette;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& text, const QColor& background, double ratio)
{
    if (ContrastRatio(text, background) >= ratio)
        return text;
    const bool lighten =
        ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background);
    const QColor hsl = text.toHsl();
    const float hue = std::max(hsl.hslHueF(), 0.0f);  // grey has none
    const float saturation = hsl.hslSaturationF();
    // Lightness moves every channel the same way, so the contrast grows at each
    // step; at white or black it is at least 4.58, more than any ratio asked.
    constexpr int Steps = 256;
    for (int step = 1; step <= Steps; ++step) {
        const float lightness = hsl.lightnessF();
        const float moved = lighten ? lightness + (1 - lightness) * step / Steps
                                    : lightness * (Steps - step) / Steps;
        const QColor candidate = QColor::fromHslF(hue, saturation, moved).toRgb();
        if (ContrastRatio(candidate, background) >= ratio)
            return candidate;
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

QPalette SchemePalette(const QWidget& widget)
{
    return QApplication::palette(&widget);
}

bool IsDarkScheme(const QPalette& scheme)
{
    return Luminance(scheme.color(QPalette::Base)) < Luminance(scheme.color(QPalette::Text));
}

bool IsPaletteChange(const QEvent& event)
{
    return event.type() == QEvent::PaletteChange
        || event.type() == QEvent::ApplicationPaletteChange;
}

void UseWindowFace(QWidget& window)
{
    const QPalette scheme = SchemePalette(window);
    QPalette palette = FreshPalette(window);
    const QColor face = scheme.color(QPalette::Button);
    palette.setColor(QPalette::Window, face);
    // The disabled text is left as the scheme has it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = scheme.color(group, QPalette::WindowText);
        if (ContrastRatio(text, face) < NormalTextContrast)
            palette.setColor(
                group, QPalette::WindowText,
                Readable(scheme.color(group, QPalette::ButtonText), face, NormalTextContrast));
    }
    window.setPalette(palette);
}

void UseChoiceColours(QWidget& label)
{
    const QPalette scheme = SchemePalette(label);
    QPalette palette = FreshPalette(label);
    const QColor text = scheme.color(QPalette::WindowText);
    if (ContrastRatio(text, Qt::white) >= NormalTextContrast) {
        palette.setColor(QPalette::Window, Qt::white);
    } else {
        const QColor base = scheme.color(QPalette::Base);
        palette.setColor(QPalette::Window, base);
        palette.setColor(QPalette::WindowText,
                         Readable(scheme.color(QPalette::Text), base, NormalTextContrast));
    }
    label.setPalette(palette);
}

void UseTextColour(QWidget& label, const QColor& designed, double ratio, const QColor& fallback)
{
    const QWidget* parent = label.parentWidget();
    const QColor face = (parent ? parent->palette() : SchemePalette(label)).color(QPalette::Window);
    QColor text = designed;
    if (ContrastRatio(designed, face) < ratio)
        text = Readable(fallback.isValid() ? fallback : designed, face, ratio);
    QPalette palette = FreshPalette(label);
    palette.setColor(QPalette::WindowText, text);
    label.setPalette(palette);
}

void UseResultColour(QWidget& label, const QColor& designed)
{
    const QWidget* parent = label.parentWidget();
    const QColor face = (parent ? parent->palette() : SchemePalette(label)).color(QPalette::Window);
    const bool lightFace = ContrastRatio(Qt::black, face) >= ContrastRatio(Qt::white, face);
    UseTextColour(label, designed, lightFace ? LargeTextContrast : NormalTextContrast);
}

void UseReportColours(QTableView& view)
{
    const QPalette scheme = SchemePalette(view);
    const QColor text = scheme.color(QPalette::Active, QPalette::HighlightedText);
    QColor highlight = scheme.color(QPalette::Active, QPalette::Highlight);
    // The highlight is darkened (or lightened, under dark text) until the
    // small bold text of the lists reads on it: the strokes are smoothed and
    // seldom show their full colour, so the pair must do better than the 4.5:1
    // the text needs. A dark scheme may keep the light one's highlight under
    // its lighter text (Qt's GTK theme under Adwaita-dark does), and the light
    // scheme's own (Fusion's #308cc6 under white, 3.7:1) falls short too.
    highlight = Readable(highlight, text,
                         IsDarkScheme(scheme) ? EnhancedTextContrast : LightSelectionContrast);
    auto* items = qobject_cast<SelectionColours*>(view.itemDelegate());
    if (!items) {
        items = new SelectionColours(&view);
        view.setItemDelegate(items);
    }
    items->Use(highlight, text);
    view.viewport()->update();
}
