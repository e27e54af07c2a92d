// SPDX-License-Identifier: MIT
#include "window/qt_class_list.h"

#include <QComboBox>

#include "window/exception_relay.h"

// Passes a user's pick from the combo box to the one stored handler. The handler is looked up at
// each pick, so OnUserPick may come later or replace it. The connection ends with the box, not
// with this object, which must therefore outlive the box's signals.
QtClassList::QtClassList(QComboBox& box) : box_(box)
{
    QObject::connect(&box_, &QComboBox::activated, &box_, [this](int) {
        if (handler_)
            ExceptionRelay::RunFromToolkit(handler_);
    });
}

int QtClassList::SelectedIndex() const
{
    return box_.currentIndex();
}

void QtClassList::Select(int index)
{
    // An index of -1 clears the selection, and SelectedIndex then returns -1.
    box_.setCurrentIndex(index);
}

void QtClassList::OnUserPick(std::function<void()> handler)
{
    handler_ = std::move(handler);
}
