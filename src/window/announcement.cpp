// SPDX-License-Identifier: MIT
#include "window/announcement.h"

#include <QAccessible>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include "window/announcement_accessible.h"

Announcement::Announcement(QWidget& window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("Announcement"));
    // The cache owns the interface and drops it with this object.
    QAccessible::registerAccessibleInterface(new AnnouncementAccessible(*this));
    window_.installEventFilter(this);
}

void Announcement::Tell(const QString& text)
{
    pending_ = text;
    if (posted_)
        return;
    posted_ = true;
    QMetaObject::invokeMethod(this, &Announcement::Deliver, Qt::QueuedConnection);
}

bool Announcement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::WindowActivate && posted_)
        Deliver();
    return QObject::eventFilter(watched, event);
}

void Announcement::Deliver()
{
    if (!posted_ || !window_.isActiveWindow())
        return;  // told when the window is active again
    posted_ = false;
    if (pending_ == told_)
        return;
    told_ = pending_;
    // The new name first: screen readers keep the name they read until told
    // it changed, and would speak the old text.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
