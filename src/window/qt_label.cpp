// SPDX-License-Identifier: MIT
#include "window/qt_label.h"

#include <QLabel>
#include <QString>

#include <algorithm>

QtLabel::QtLabel(QLabel& label, Sizing sizing) : label_(label), sizing_(sizing) {}

void QtLabel::SetText(const std::string& utf8)
{
    label_.setText(QString::fromStdString(utf8));
    Fit();
}

void QtLabel::Fit()
{
    if (sizing_ != Sizing::FitText)
        return;
    if (minHeight_ == 0)
        minHeight_ = label_.height();
    const QSize hint = label_.sizeHint();
    label_.resize(hint.width(), std::max(hint.height(), minHeight_));
}
