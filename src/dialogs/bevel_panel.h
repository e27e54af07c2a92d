// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>

// A panel with a raised outer and a lowered inner bevel, one pixel each: the
// strip that holds the controls at the foot of the territory dialog.
class BevelPanel : public QFrame {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
