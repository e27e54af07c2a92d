// SPDX-License-Identifier: MIT
#include "support/rendered_text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

#include "support/text.h"

namespace support {

namespace {

// Reads back the colours of drawn text and supplies palettes to test it with. ReadText counts the
// pixels of an area, takes the commonest colour as background and picks the ink by WcagContrast,
// which rests on the luminance worked out here. OnlyBlendsOf takes the colours ReadText gathered
// and uses Blend to check that each lies between background and ink. DarkDesktop decides whether
// DarkPalette answers with the desktop's palette or a fixed one, and StartColourTest relies on
// both.
double Luminance(const QColor& c)
{
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

}  // namespace

double WcagContrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter goes on top, so the order of the arguments does not matter: black and white give
    // 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RenderedText ReadText(const QImage& image, QRect area)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // An area wholly outside the image leaves nothing to count: Background and Ink stay invalid
    // colours and Contrast stays 1.
    area &= rgb.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[rgb.pixel(x, y)];
    RenderedText text;
    int most = 0;
    // QHash has no fixed order, so between equally common colours the winner is arbitrary.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            text.Background = QColor(it.key());
        }
    // An area of one colour keeps this ink, since only a contrast above 1 replaces it.
    text.Ink = text.Background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        text.Colours << QColor(it.key());
        const double contrast = WcagContrast(QColor(it.key()), text.Background);
        if (contrast > text.Contrast) {
            text.Contrast = contrast;
            text.Ink = QColor(it.key());
        }
    }
    return text;
}

double Blend(const QColor& ink, const QColor& background, const QColor& pixel)
{
    // Along the channel in which the two differ most.
    const int spans[] = {ink.red() - background.red(), ink.green() - background.green(),
                         ink.blue() - background.blue()};
    const int offsets[] = {pixel.red() - background.red(), pixel.green() - background.green(),
                           pixel.blue() - background.blue()};
    int widest = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(spans[c]) > std::abs(spans[widest]))
            widest = c;
    // With 200 as background, 0 as ink and 50 as pixel this is -150 / -200 = 0.75. Ink equal to
    // the background gives 0 instead of a division by zero.
    return spans[widest] == 0 ? 0.0 : double(offsets[widest]) / spans[widest];
}

bool OnlyBlendsOf(const QColor& ink, const RenderedText& text)
{
    const QColor& ground = text.Background;
    for (const QColor& pixel : text.Colours) {
        const double a = Blend(ink, ground, pixel);
        // Rebuilds a channel from the coverage and allows 3 steps for rounding: ink 0 over 200 at
        // 0.75 expects 50, so 47 to 53 pass.
        const auto off = [a](int inkChannel, int groundChannel, int pixelChannel) {
            return std::abs(groundChannel + a * (inkChannel - groundChannel) - pixelChannel) > 3;
        };
        if (a < -0.01 || a > 1.01 || off(ink.red(), ground.red(), pixel.red())
            || off(ink.green(), ground.green(), pixel.green())
            || off(ink.blue(), ground.blue(), pixel.blue()))
            return false;
    }
    return true;
}

bool DarkDesktop()
{
    return qEnvironmentVariableIsSet("OSAGO_TEST_DARK_DESKTOP");
}

QPalette DarkPalette()
{
    if (DarkDesktop()) {
        // Static, so a palette the application sets later does not change the answer; the first
        // call has to come before that.
        static const QPalette desktop = QGuiApplication::palette();
        return desktop;
    }
    const QColor face(53, 53, 53);
    const QColor text(238, 238, 236);
    QPalette dark(face, face);  // the button and window faces; their shades derived
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    dark.setColor(QPalette::AlternateBase, QColor(60, 60, 60));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(21, 83, 158));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(30, 30, 30));
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    // setColor without a group also sets the disabled colours, so this loop must follow the calls
    // above or they would overwrite it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    return dark;
}

QPalette BreezeDarkPalette()
{
    const QColor face(49, 54, 59);
    const QColor text(239, 240, 241);
    QPalette dark(face, face);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::HighlightedText, QPalette::ToolTipText})
        dark.setColor(role, text);
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::AlternateBase, face);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    dark.setColor(QPalette::ToolTipBase, face);
    dark.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(101, 101, 101));
    return dark;
}

bool StartColourTest(QPalette& designed)
{
    UseRussianLocale();
    designed = QApplication::palette();
    // On a dark desktop this call also makes DarkPalette keep its copy, if none was kept before.
    return !DarkDesktop() || DarkPalette().color(QPalette::Window).lightness() < 100;
}

}  // namespace support
