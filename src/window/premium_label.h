// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// The premium: a label that takes the focus, so that the keyboard reaches it
// (a click, which selects the amount, gives it the focus too), and that shows
// the style's focus frame while it has the focus from the keyboard, as every
// other control does. Nothing else of its look changes.
class PremiumLabel final : public QLabel {
    Q_OBJECT
public:
    explicit PremiumLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
