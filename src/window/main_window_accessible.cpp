// SPDX-License-Identifier: MIT
#include "window/main_window_accessible.h"

#include <QLabel>

namespace {

// Filters the children that the window's accessible interface reports. Install registers a
// factory, which gives a TfrmMain widget this interface; its count, child and index calls all go
// through Shown, so their numbering agrees. For children A, a blank label and B, child(1) is B.
bool LeftOut(const QObject* object)
{
    const auto* label = qobject_cast<const QLabel*>(object);
    return label && label->accessibleName().isEmpty() && label->text().trimmed().isEmpty()
        && label->pixmap().isNull();
}

QAccessibleInterface* MainWindowFactory(const QString& key, QObject* object)
{
    // Returning null leaves the object to other factories. The widget test also makes the
    // static_cast below valid.
    if (key != QLatin1String("TfrmMain") || !object->isWidgetType())
        return nullptr;
    return new MainWindowAccessible(static_cast<QWidget*>(object));
}

}  // namespace

MainWindowAccessible::MainWindowAccessible(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window)
{}

void MainWindowAccessible::Install()
{
    // The static's initializer runs once, so repeated calls install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(MainWindowFactory);
        return true;
    }();
    (void)installed;
}

QList<QAccessibleInterface*> MainWindowAccessible::Shown() const
{
    QList<QAccessibleInterface*> shown;
    // The base class must be named here: the overrides call Shown themselves and would recurse
    // without end.
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface* c = QAccessibleWidget::child(i);
        if (c && !LeftOut(c->object()))
            shown.append(c);
    }
    return shown;
}

int MainWindowAccessible::childCount() const
{
    return static_cast<int>(Shown().size());
}

QAccessibleInterface* MainWindowAccessible::child(int index) const
{
    // Built anew at each call, so a label that gains text is listed at once and later indexes move
    // up.
    const QList<QAccessibleInterface*> shown = Shown();
    return index >= 0 && index < shown.size() ? shown[index] : nullptr;
}

int MainWindowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A child that is left out gives -1, as an unknown one does.
    return static_cast<int>(Shown().indexOf(const_cast<QAccessibleInterface*>(child)));
}
