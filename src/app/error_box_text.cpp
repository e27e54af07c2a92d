// SPDX-License-Identifier: MIT
#include "app/error_box_text.h"

QString ErrorBoxText(const QString& message)
{
    if (message.isEmpty())
        return message;
    // The last UTF-16 unit decides alone: a surrogate half lies far above '.', as
    // does the character it belongs to.
    return message.back() > QLatin1Char('.') ? message + QLatin1Char('.') : message;
}
