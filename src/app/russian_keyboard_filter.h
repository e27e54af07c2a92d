// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QKeyEvent;

// Puts the Russian layout in force inside the program: key presses and releases
// that reach a widget are replaced by the ones the Russian layout gives for the
// same key place, whatever layout the desktop has active. Keys that already bring
// Cyrillic text, keys without text and shortcuts (Ctrl, Alt, Meta) pass unchanged.
// Installed on the application object, it sees the keys of every window.
class RussianKeyboardFilter final : public QObject {
    Q_OBJECT

public:
    explicit RussianKeyboardFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QKeyEvent* delivering_ = nullptr;  // the replacement now on its way
};

// Puts the filter on the application object, once: at once if the object exists,
// else as soon as it has been made.
void InstallRussianKeyboardFilter();
