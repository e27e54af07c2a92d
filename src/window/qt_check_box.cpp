#include "window/qt_check_box.h"

#include <QCheckBox>

QtCheckBox::QtCheckBox(QCheckBox& box) : box_(box) {
    QObject::connect(&box_, &QCheckBox::toggled, &box_, [this](bool) {
        if (handler_) handler_();
    });
}

bool QtCheckBox::Checked() const { return box_.isChecked(); }

void QtCheckBox::SetChecked(bool checked) { box_.setChecked(checked); }

bool QtCheckBox::Enabled() const { return box_.isEnabled(); }

void QtCheckBox::SetEnabled(bool enabled) { box_.setEnabled(enabled); }

void QtCheckBox::OnToggled(std::function<void()> handler) { handler_ = std::move(handler); }
