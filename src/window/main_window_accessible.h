// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>
#include <QList>

// What assistive technology sees of the calculator window: a window (a plain
// QWidget is told as a "filler"), whose children leave out a label that shows
// nothing and has no name of its own, such as the blank Warnings.
class MainWindowAccessible final : public QAccessibleWidget {
public:
    explicit MainWindowAccessible(QWidget* window);

    // Makes every TfrmMain answer with this interface; once is enough.
    static void Install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QAccessibleInterface*> Shown() const;
};
