// SPDX-License-Identifier: MIT
#include "look/design_scale.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The general font's size on a desktop whose user has not changed it: 9 points
// of Segoe UI on Windows, 11 of Cantarell on GNOME, and 10 elsewhere (GTK's own
// "Sans 10", KDE Plasma's "Noto Sans 10", Xfce, MATE). Qt's own fallback without
// a desktop theme is 9 points.
double DefaultGeneralFontPoints()
{
#ifdef Q_OS_WIN
    return 9;
#else
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
    if (desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive))
        return 11;
    return 10;
#endif
}

}  // namespace

double DesktopTextScale()
{
    // Read once: the windows are laid out once, and a later change of the
    // desktop's font must not leave them at two scales.
    static const double scale = [] {
        const double points = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
        return points > 0 ? std::max(1.0, points / DefaultGeneralFontPoints()) : 1.0;
    }();
    return scale;
}

double ScreenDesignScale(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const double wanted = screen->logicalDotsPerInch() / 96.0 * DesktopTextScale();
    const QRect room = screen->availableGeometry();
    const double fits = std::min(room.width() / double(LargestDesignedWindow.width()),
                                 room.height() / double(LargestDesignedWindow.height()));
    // Also below the designed size: where Qt turns a huge dpi into a device
    // pixel ratio, the screen is small in the pixels that the layout counts.
    return std::min(wanted, fits);
}

double DesignScale(const QWidget* widget)
{
    return ScreenDesignScale(widget ? widget->screen() : nullptr);
}

int Scaled(double scale, int designed)
{
    // A designed size or text height never shrinks to nothing.
    const int scaled = static_cast<int>(std::lround(designed * scale));
    return designed > 0 ? std::max(1, scaled) : scaled;
}

int Scaled(const QWidget* widget, int designed)
{
    return Scaled(DesignScale(widget), designed);
}

QSize Scaled(const QWidget* widget, QSize designed)
{
    const double scale = DesignScale(widget);
    return {Scaled(scale, designed.width()), Scaled(scale, designed.height())};
}

void KeepWithinScreen(QWidget* window, QMargins frame)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // The place of a window is that of its frame, also before it has one.
    const QRect room = screen->availableGeometry();
    const QSize outer = window->size().grownBy(frame);
    const QPoint place = window->pos();
    const int x = std::max(room.left(), std::min(place.x(), room.right() + 1 - outer.width()));
    const int y = std::max(room.top(), std::min(place.y(), room.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != place)
        window->move(x, y);
}
