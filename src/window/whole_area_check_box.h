// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>

// A check box whose whole area takes the mouse: press, release and the hover
// look, also past the end of its caption, as on the desktop the window was laid
// out for. A plain QCheckBox reacts only on its box and caption.
class WholeAreaCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WholeAreaCheckBox(const QString& text, QWidget* parent = nullptr);

    bool hitButton(const QPoint& pos) const override;
};
