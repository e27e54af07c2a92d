// SPDX-License-Identifier: MIT
#include "window/qt_label.h"

#include <QLabel>
#include <QString>

#include <algorithm>
#include <utility>

// Writes text to a QLabel and keeps its size and what assistive technology is told in step with
// it. Each SetText sets the text, then fits the label, then updates descriptions, name and
// follower, which all read the label's new text.
QtLabel::QtLabel(QLabel& label, Sizing sizing) : label_(label), sizing_(sizing) {}

void QtLabel::SetText(const std::string& utf8)
{
    label_.setText(QString::fromStdString(utf8));
    Fit();
    TellAssistiveTechnology();
}

void QtLabel::Fit()
{
    if (sizing_ != Sizing::FitText)
        return;
    // The height found at the first fit becomes the lower limit. With 20 as the limit, a hint of
    // 16 gives 20 and a hint of 32 gives 32.
    if (minHeight_ == 0)
        minHeight_ = label_.height();
    const QSize hint = label_.sizeHint();
    label_.resize(hint.width(), std::max(hint.height(), minHeight_));
}

void QtLabel::DescribeWithText(QWidget& widget)
{
    // The pointer is kept and used at each later text, so the widget must live as long as texts
    // are set.
    described_.push_back(&widget);
    TellAssistiveTechnology();
}

void QtLabel::NameByTrimmedText(const QString& unit)
{
    nameByText_ = true;
    unit_ = unit;
    TellAssistiveTechnology();
}

void QtLabel::FollowName(std::function<void(const QString&)> follower)
{
    // Unlike the two setters above, this doesn't call the follower at once; it first hears the
    // name at the next update.
    follower_ = std::move(follower);
}

void QtLabel::TellAssistiveTechnology()
{
    // Each setter sends its change event only when the value differs.
    for (QWidget* widget : described_)
        widget->setAccessibleDescription(label_.text());
    if (nameByText_) {
        const QString text = label_.text().trimmed();
        label_.setAccessibleName(unit_.isEmpty() ? text : text + QLatin1Char(' ') + unit_);
    }
    // Comes last so that the follower gets the name just set. It is called at every update, even
    // when the name is unchanged.
    if (follower_)
        follower_(label_.accessibleName());
}
