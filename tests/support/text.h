// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

namespace support {

// A text of the source, which is UTF-8, as a QString: U("Москва").
inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The locale the calculator is used in: Russian, with the decimal comma that
// the window's numbers are written with. Set before a test makes its widgets.
inline void UseRussianLocale()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

}  // namespace support
