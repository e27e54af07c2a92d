// SPDX-License-Identifier: MIT
#include "look/design_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

double DesignScale(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    return screen->logicalDotsPerInch() / 96.0;
}

int Scaled(double scale, int designed)
{
    return static_cast<int>(std::lround(designed * scale));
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
