// SPDX-License-Identifier: MIT
#include "window/qt_check_box.h"

#include <QCheckBox>

#include "window/exception_relay.h"

QtCheckBox::QtCheckBox(QCheckBox& box) : box_(box)
{
    QObject::connect(&box_, &QCheckBox::toggled, &box_, [this](bool) {
        if (handler_)
            ExceptionRelay::RunFromToolkit(handler_);
    });
}

bool QtCheckBox::Checked() const
{
    return box_.isChecked();
}

// The box's handler runs nested inside setChecked; what it lets out is raised here.
void QtCheckBox::SetChecked(bool checked)
{
    ExceptionRelay::CallToolkit([this, checked] { box_.setChecked(checked); });
}

bool QtCheckBox::Enabled() const
{
    return box_.isEnabled();
}

void QtCheckBox::SetEnabled(bool enabled)
{
    box_.setEnabled(enabled);
}

void QtCheckBox::OnToggled(std::function<void()> handler)
{
    handler_ = std::move(handler);
}
