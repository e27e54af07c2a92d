// SPDX-License-Identifier: MIT
#include "window/announcement_accessible.h"

#include <QWidget>

#include "window/announcement.h"

AnnouncementAccessible::AnnouncementAccessible(Announcement& announcement)
    : QAccessibleObject(&announcement), announcement_(announcement)
{}

QAccessibleInterface* AnnouncementAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(&announcement_.Window());
}

QString AnnouncementAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? announcement_.Text() : QString();
}

QAccessible::State AnnouncementAccessible::state() const
{
    // Shown as long as its window is: a screen reader passes over what it is
    // told is hidden.
    QAccessible::State state;
    state.invisible = !announcement_.Window().isVisible();
    return state;
}
