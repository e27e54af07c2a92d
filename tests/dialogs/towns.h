// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "support/territory_file_writer.h"

// The territories the model and the dialog tests filter: names of mixed case, ё
// beside е, blanks at both ends, Latin, a hyphen and two rows of "прочие".
namespace towns {

inline const QString OthersCity = QStringLiteral("прочие города");
inline const QString OthersRegion = QStringLiteral("ПРОЧИЕ населенные пункты Московской обл.");

inline const QList<support::TestTerritory> Towns = {
    {"Москва", 2.0, 1.2},          {"Московская область", 1.6, 1.0}, {OthersCity, 1.0, 0.5},
    {"Санкт-Петербург", 1.8, 1.1}, {"Ёлкино", 1.625, 0.125},         {"Елкино", 1.3, -0.5},
    {" Тверь ", 1.2, 0.8},         {OthersRegion, 1.1, 0.6},         {"Berlin", 1.0, 1.0},
    {"Тверская обл", 1.4, 0.9},
};

inline QStringList NamesOf(const QList<support::TestTerritory>& territories)
{
    QStringList names;
    for (const support::TestTerritory& t : territories)
        names << t.Name;
    return names;
}

}  // namespace towns
