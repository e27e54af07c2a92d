// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleObject>

class Announcement;

// What assistive technology sees of an Announcement: a notification named by
// the text last told, whose parent is the window it speaks for. The window
// does not list it among its children, so walking the window finds only what
// is drawn.
class AnnouncementAccessible final : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(Announcement& announcement);

    QAccessibleInterface* parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    Announcement& announcement_;
};
